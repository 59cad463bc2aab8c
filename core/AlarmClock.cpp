#include "AlarmClock.h"

void AlarmClock::ArmAll() {
    m_bFirePending.fill(0);
    m_bArmed.fill(1);
}

void AlarmClock::CheckAlarms(const GroupTable& groups, const LocalTime& now,
                             AlarmActions& actions) {
    for (int g = 0; g < GroupTable::kGroupCount; ++g) {
        if (groups.m_bSetAlarm[g] != 0 && groups.m_nHour[g] == now.hour &&
            groups.m_nMinute[g] == now.minute && now.second < kFireWindowSeconds &&
            m_bArmed[g] != 0) {
            m_bFirePending[g] = 1;
        }
        if (m_bFirePending[g] != 0) {
            if (groups.m_bPlaySound != 0)
                actions.PlayLaunchSound();
            m_bArmed[g] = 0;
            m_bFirePending[g] = 0;
            actions.StartGroup(g);
        }
        if (now.second > kRearmAfterSecond) {
            m_bFirePending[g] = 0;
            m_bArmed[g] = 1;
        }
    }
}
