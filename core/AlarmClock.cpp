#include "AlarmClock.h"

void AlarmClock::ArmAll() {
    m_bFirePending.fill(0);
    m_bArmed.fill(1);
    m_fired.fill(Fired{});
}

void AlarmClock::Rearm(int nGroup) {
    m_fired[nGroup] = Fired{};
}

bool AlarmClock::FiredOn(int nGroup, const LocalTime& day, int nHour, int nMinute) const {
    const Fired& f = m_fired[nGroup];
    return f.year == day.year && f.month == day.month && f.day == day.day && f.hour == nHour &&
           f.minute == nMinute;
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
            m_fired[g] = {now.year, now.month, now.day, now.hour, now.minute};
            actions.StartGroup(g);
        }
        if (now.second > kRearmAfterSecond) {
            m_bFirePending[g] = 0;
            m_bArmed[g] = 1;
        }
    }
}
