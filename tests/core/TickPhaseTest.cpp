#include <gtest/gtest.h>

#include <chrono>

#include "TickPhase.h"

namespace {

using namespace std::chrono;

struct PhaseCase {
    nanoseconds sinceEpoch;
    milliseconds delay;  // lands at or just after the next tenth
    bool early;
};

class TickPhaseTest : public ::testing::TestWithParam<PhaseCase> {};

TEST_P(TickPhaseTest, AimsJustAfterTheNextTenth) {
    const system_clock::time_point now(
        duration_cast<system_clock::duration>(GetParam().sinceEpoch));
    EXPECT_EQ(TickPhase::DelayToNextTenth(now), GetParam().delay);
    EXPECT_EQ(TickPhase::LandedEarly(now), GetParam().early);
    // Never before the tenth, and at most one millisecond after it.
    const nanoseconds landing = GetParam().sinceEpoch + TickPhase::DelayToNextTenth(now);
    EXPECT_GE(landing % 100ms, 0ns);
    EXPECT_LT(landing % 100ms, 1ms);
}

constexpr nanoseconds kMinute = seconds(1'700'000'040);  // a full minute

INSTANTIATE_TEST_SUITE_P(
    Phases, TickPhaseTest,
    ::testing::Values(PhaseCase{kMinute, 100ms, false},  // on the tenth: the next one
                      PhaseCase{kMinute + 1ns, 100ms, false},
                      PhaseCase{kMinute + 53'700us, 47ms, false},  // 46.3 ms rounds up
                      PhaseCase{kMinute + 89'999us, 11ms, false},
                      PhaseCase{kMinute + 90ms, 10ms, true},  // within 10 ms before it
                      PhaseCase{kMinute - 1ns, 1ms, true},
                      PhaseCase{-130ms, 30ms, false}));  // before 1970

}  // namespace
