#pragma once

#include "AlarmClock.h"
#include "GroupTable.h"
#include "LocalClock.h"

// When the alarm clock next has something to do: the start of a window in which a group may
// fire, or the moment a group that fired is armed again. A check at any other moment finds
// nothing, so the clock sleeps in between. Alarm times are local times, so the answer
// follows the time zone in force when it is asked; a clock set, a zone changed or a
// machine resumed asks again.
namespace AlarmSchedule {

// Never: no alarm is on and every group is armed.
inline constexpr WallInstant kNever = WallInstant::max();

// The first moment at or after `now` that needs a check; `now` itself when a group may fire
// at once.
WallInstant NextCheck(const GroupTable& groups, const AlarmClock& alarms, WallInstant now);

}  // namespace AlarmSchedule
