/*
 * Keeps the started processes with a deadline each, and one single-shot timer for them all. Add
 * and Expect arm the timer; Expire drops what has run out, then reports an empty list or aims at
 * the earliest deadline left.
 */
#include "StartedProcesses.h"

#include <algorithm>
#include <utility>

#include "ProcessTree.h"

StartedProcesses::StartedProcesses(std::chrono::milliseconds period, std::function<void()> expired)
    : m_period(period), m_expired(std::move(expired)) {
    m_expiry.setSingleShot(true);
    connect(&m_expiry, &QTimer::timeout, this, &StartedProcesses::Expire);
}

void StartedProcesses::Add(qint64 pid) {
    m_started.push_back({pid, QDeadlineTimer(m_period)});
    m_expiry.start(m_period);
}

void StartedProcesses::Expect() {
    // With entries in the list the timer already runs for them.
    if (m_started.empty())
        m_expiry.start(m_period);
}

void StartedProcesses::Clear() {
    m_started.clear();
    m_expiry.stop();
}

bool StartedProcesses::Owns(qint64 pid) const {
    if (pid <= 0)
        return false;
    return std::any_of(m_started.begin(), m_started.end(), [pid](const Started& s) {
        return IsProcessOrDescendant(static_cast<long>(pid), static_cast<long>(s.pid));
    });
}

void StartedProcesses::Expire() {
    std::erase_if(m_started, [](const Started& s) { return s.deadline.hasExpired(); });
    if (m_started.empty()) {
        m_expiry.stop();
        m_expired();
        return;
    }
    qint64 next = m_started.front().deadline.remainingTime();
    for (const Started& s : m_started)
        next = std::min(next, s.deadline.remainingTime());
    // With 40 ms and 900 ms left it waits 40; at least 1 ms keeps it from firing again at once.
    m_expiry.start(static_cast<int>(std::max<qint64>(next, 1)));
}
