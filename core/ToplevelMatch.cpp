/*
 * Remembers program starts and tells by name and time whether a new window belongs to one. Add
 * stores a start, Claims only looks, and Expire is what drops starts whose period is over.
 */
#include "ToplevelMatch.h"

#include <algorithm>

namespace {

std::string Plain(std::string_view name) {
    constexpr std::string_view kDesktop = ".desktop";
    if (name.size() > kDesktop.size() && name.ends_with(kDesktop))
        name.remove_suffix(kDesktop.size());
    std::string plain(name);
    // Only ASCII is folded: app_ids are ASCII by convention, and a locale's rules would make
    // the match depend on the user's language.
    std::transform(plain.begin(), plain.end(), plain.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return plain;
}

}  // namespace

void ToplevelMatch::Add(std::vector<std::string> names, Clock::time_point at) {
    std::erase(names, std::string());
    if (!names.empty())
        m_starts.push_back({std::move(names), at});
}

// With a period of 5 s, a start at 10 s covers windows from 10 s up to just before 15 s. A match
// does not use up the start, so it can claim several windows.
bool ToplevelMatch::Claims(std::string_view appId, Clock::time_point appeared) const {
    return std::any_of(m_starts.begin(), m_starts.end(), [&](const Start& start) {
        // A window there before the start is another copy's, whatever its name.
        return appeared >= start.at && appeared < start.at + m_period &&
               std::any_of(start.names.begin(), start.names.end(),
                           [&](const std::string& name) { return Names(appId, name); });
    });
}

std::optional<ToplevelMatch::Clock::time_point> ToplevelMatch::Expire(Clock::time_point now) {
    std::erase_if(m_starts, [&](const Start& start) { return start.at + m_period <= now; });
    std::optional<Clock::time_point> end;
    // Seeding with start.at is harmless, as the end of that same start is never earlier.
    for (const Start& start : m_starts)
        end = std::max(end.value_or(start.at), start.at + m_period);
    return end;
}

bool ToplevelMatch::Names(std::string_view appId, std::string_view name) {
    const std::string window = Plain(appId);
    const std::string program = Plain(name);
    if (window.empty() || program.empty())
        return false;
    if (window == program)
        return true;
    // In "org.kde.kate" the last dot is at 7, leaving "kate" to compare. A dot at position 0 does
    // not count, so ".kate" is not taken for "kate".
    const std::size_t dot = window.rfind('.');
    return dot != std::string::npos && dot > 0 &&
           std::string_view(window).substr(dot + 1) == program;
}
