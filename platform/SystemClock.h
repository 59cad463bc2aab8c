#pragma once

#include "LocalClock.h"

// The machine's clock in the local time zone (TZ and the zone database decide
// daylight saving).
class SystemClock final : public LocalClock {
public:
    LocalTime Now() const override;
};
