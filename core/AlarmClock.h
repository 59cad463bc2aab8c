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

// The daily alarms: a group fires at the first check inside seconds 0..4 of its alarm
// minute, once, and is armed again from second 56 on. It fires at most once per calendar
// day for the same alarm time in the same time zone, so the hour the clocks go back does
// not start it twice, while another zone's 07:30, a moment still to come, does.
class AlarmClock {
public:
    static constexpr int kFireWindowSeconds = 5;
    static constexpr int kRearmAfterSecond = 55;

    AlarmClock() { ArmAll(); }

    // Arms every group and forgets the days they fired on.
    void ArmAll();
    // Forgets the day group g fired on: its alarm may fire again that day.
    void Rearm(int nGroup);
    // The alarm dialog of group g was confirmed with these values; the table holds the old.
    // Only a changed time or state is a new alarm: confirming the same one again between
    // the two passes of the autumn night's hour must not start the group twice.
    void AlarmConfirmed(const GroupTable& groups, int nGroup, int bSetAlarm, int nHour,
                        int nMinute);
    // One pass over all five groups, in group order, at the given time.
    void CheckAlarms(const GroupTable& groups, const LocalTime& now, AlarmActions& actions);
    // Whether group g fired on the date of `day` at the alarm time hour:minute, in the time
    // zone in force.
    bool FiredOn(int nGroup, const LocalTime& day, int nHour, int nMinute) const;
    // False from the check that fires group g until the first check after second 55.
    bool IsArmed(int nGroup) const { return m_bArmed[nGroup] != 0; }

private:
    std::array<unsigned char, GroupTable::kGroupCount> m_bArmed{};
    std::array<unsigned char, GroupTable::kGroupCount> m_bFirePending{};
    // Held in memory only: a restart forgets it, as it forgets the armed flags.
    struct Fired {
        bool bFired = false;
        LocalTime at;
    };
    std::array<Fired, GroupTable::kGroupCount> m_fired{};
};
