#pragma once

#include "LocalClock.h"

// The machine's clock; the local time zone (TZ and the zone database) decides daylight saving.
class SystemClock final : public LocalClock {
public:
    WallInstant Instant() const override;
};
