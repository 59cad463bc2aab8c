#pragma once

#include <array>

#include "GroupTable.h"
#include "LocalClock.h"

// What a firing alarm does; the main window plays the sound and starts the group.
class AlarmActions {
public:
    virtual ~AlarmActions() = default;
    virtual void PlayLaunchSound() = 0;
    virtual void StartGroup(int nGroup) = 0;
};

// The daily alarms: a group fires at the first check inside seconds 0..4 of its
// alarm minute, once, and is armed again from second 56 on.
class AlarmClock {
public:
    static constexpr int kFireWindowSeconds = 5;
    static constexpr int kRearmAfterSecond = 55;

    AlarmClock() { ArmAll(); }

    void ArmAll();
    // One pass over all five groups, in group order, at the given time.
    void CheckAlarms(const GroupTable& groups, const LocalTime& now, AlarmActions& actions);

    std::array<unsigned char, GroupTable::kGroupCount> m_bArmed{};
    std::array<unsigned char, GroupTable::kGroupCount> m_bFirePending{};
};
