/*
 * Reduces a wall-clock time to its offset within a 100 ms period; the delay and the early test
 * both build on SinceTenth.
 */
#include "TickPhase.h"

namespace TickPhase {

std::chrono::nanoseconds SinceTenth(std::chrono::system_clock::time_point now) {
    const std::chrono::nanoseconds period = kPeriod;
    auto phase =
        std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()) % period;
    if (phase < std::chrono::nanoseconds::zero())  // before 1970: % keeps the sign
        phase += period;
    return phase;
}

std::chrono::milliseconds DelayToNextTenth(std::chrono::system_clock::time_point now) {
    // Exactly on a tenth this gives 100 ms, not 0; at 99.5 ms past one it gives 1.
    return std::chrono::ceil<std::chrono::milliseconds>(kPeriod - SinceTenth(now));
}

bool LandedEarly(std::chrono::system_clock::time_point now) {
    return SinceTenth(now) >= kPeriod - kEarlyWindow;
}

}  // namespace TickPhase
