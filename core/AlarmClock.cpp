#include "AlarmClock.h"
#include "LocalTime.h"

void AlarmClock::ArmAll() {
    m_bFirePending.fill(0);
    m_bArmed.fill(1);
    m_fired.fill(Fired{});
}

void AlarmClock::Rearm(int nGroup) {
    m_fired[nGroup] = Fired{};
}

void AlarmClock::AlarmConfirmed(const GroupTable& groups, int nGroup, int bSetAlarm, int nHour,
                                int nMinute) {
    if ((groups.m_bSetAlarm[nGroup] != 0) != (bSetAlarm != 0) || groups.m_nHour[nGroup] != nHour ||
        groups.m_nMinute[nGroup] != nMinute)
        Rearm(nGroup);
}

bool AlarmClock::FiredOn(int nGroup, const LocalTime& day, int nHour, int nMinute) const {
    const Fired& f = m_fired[nGroup];
    if (!f.bFired || f.at.year != day.year || f.at.month != day.month || f.at.day != day.day ||
        f.at.hour != nHour || f.at.minute != nMinute)
        return false;
    if (f.at.utcOffset == day.utcOffset)
        return true;  // the same wall time at the same offset: the moment that fired
    // Another reading of that wall time: the zone in force shows the moment that fired at
    // the same time only when it is the zone it fired in, on the night the clocks go back.
    const LocalTime back = LocalTimeAt(InstantOf(f.at));
    return back.year == f.at.year && back.month == f.at.month && back.day == f.at.day &&
           back.hour == f.at.hour && back.minute == f.at.minute;
}

void AlarmClock::CheckAlarms(const GroupTable& groups, const LocalTime& now,
                             AlarmActions& actions) {
    for (int g = 0; g < GroupTable::kGroupCount; ++g) {
        if (groups.m_bSetAlarm[g] != 0 && groups.m_nHour[g] == now.hour &&
            groups.m_nMinute[g] == now.minute && now.second < kFireWindowSeconds &&
            m_bArmed[g] != 0 && !FiredOn(g, now, now.hour, now.minute)) {
            m_bFirePending[g] = 1;
        }
        if (m_bFirePending[g] != 0) {
            if (groups.m_bPlaySound != 0)
                actions.PlayLaunchSound();
            m_bArmed[g] = 0;
            m_bFirePending[g] = 0;
            m_fired[g] = {true, now};
            actions.StartGroup(g);
        }
        if (now.second > kRearmAfterSecond) {
            m_bFirePending[g] = 0;
            m_bArmed[g] = 1;
        }
    }
}
