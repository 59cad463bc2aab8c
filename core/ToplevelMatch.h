#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which new windows of a wlroots compositor belong to the programs started minimised. Its
// window list names a window only by the app_id its program gave it, with no process, so a
// window counts as a start's when its app_id is one of the start's names (the desktop ID, or
// the executable's name) and it appeared within the period after the start. Best effort: a
// window another copy of the program opens meanwhile is taken too, and a program that names
// its windows otherwise is missed.
class ToplevelMatch {
public:
    using Clock = std::chrono::steady_clock;

    explicit ToplevelMatch(Clock::duration period) : m_period(period) {}

    // A program was started at `at`; `names` are what its windows may carry as app_id.
    void Add(std::vector<std::string> names, Clock::time_point at);
    // Whether a window called `appId` that appeared at `appeared` is a started program's.
    bool Claims(std::string_view appId, Clock::time_point appeared) const;
    // Forgets the starts that have run out by `now`; the moment the last of the others runs
    // out, none when none is left.
    std::optional<Clock::time_point> Expire(Clock::time_point now);
    void Clear() { m_starts.clear(); }

    // Whether a window called `appId` may be one of the program called `name`: the same
    // name, without regard to ASCII case or a ".desktop" ending, or the last part of a
    // reverse-domain app_id ("org.kde.kate" for "kate").
    static bool Names(std::string_view appId, std::string_view name);

private:
    struct Start {
        std::vector<std::string> names;
        Clock::time_point at;
    };

    Clock::duration m_period;
    std::vector<Start> m_starts;
};
