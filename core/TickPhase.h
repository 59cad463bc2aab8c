#pragma once

#include <chrono>

// Where the 100 ms clock tick sits against the wall clock's tenths of a second. Ticks are
// aimed just after each tenth, so the first tick of a minute comes right after the full
// minute instead of at whatever phase the program happened to start with.
namespace TickPhase {

inline constexpr std::chrono::milliseconds kPeriod{100};
// A tick this close before a tenth has landed early (timer slack, a clock step): it would
// still see the old second, so it waits for the tenth instead.
inline constexpr std::chrono::milliseconds kEarlyWindow{10};

// How far the time is past the last tenth, 0 to just under 100 ms.
std::chrono::nanoseconds SinceTenth(std::chrono::system_clock::time_point now);
// Whole milliseconds that end at or just after the next tenth, never before it.
std::chrono::milliseconds DelayToNextTenth(std::chrono::system_clock::time_point now);
bool LandedEarly(std::chrono::system_clock::time_point now);

}  // namespace TickPhase
