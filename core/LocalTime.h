#pragma once

#include "LocalClock.h"

// The instant broken down in the process's time zone (TZ, else /etc/localtime).
LocalTime LocalTimeAt(WallInstant instant);
// The instant a local time names, by its date, time and offset; whole seconds.
WallInstant InstantOf(const LocalTime& time);
