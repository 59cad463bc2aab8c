#pragma once

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <optional>

#include "FakeClock.h"
#include "WakeSource.h"

// Wake-ups on a test's clock, which stands still: an aim comes due once the machine's clock has
// gone as far as the instant aimed at lies ahead of the test's time, so a test waits out only
// that difference. A test says the time changed with ChangeTime().
class FakeWake : public WakeSource {
public:
    explicit FakeWake(const FakeClock& clock) : m_clock(clock) {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            aimedAt.reset();
            emit Due();
        });
    }

    void Aim(WallInstant at) override {
        using namespace std::chrono;
        aimedAt = at;
        // QTimer counts in int milliseconds; no test waits for as long as the bound.
        const auto left = ceil<milliseconds>(at - m_clock.instant);
        m_timer.start(std::clamp<milliseconds>(left, 0ms, hours(24 * 20)));
    }
    void Disarm() override {
        m_timer.stop();
        aimedAt.reset();
    }

    void ChangeTime() { emit TimeChanged(); }

    std::optional<WallInstant> aimedAt;  // while aimed

private:
    const FakeClock& m_clock;
    QTimer m_timer;
};
