#include "VelkorController.h"

#include <QTimerEvent>

#include "AlarmSchedule.h"
#include "AutostartEntry.h"
#include "GroupStart.h"
#include "LocalTime.h"
#include "Settings.h"
#include "ShellOpen.h"
#include "WakeSource.h"

VelkorController::VelkorController(const LocalClock& clock, WakeSource& wake, ShellOpen& shell,
                                   SoundOutput& sound, const AutostartEntry& autostart,
                                   QObject* parent)
    : QObject(parent),
      m_wavePlayer(sound),
      m_clock(clock),
      m_shell(shell),
      m_autostart(autostart),
      m_wake(wake) {
    connect(&m_wake, &WakeSource::Due, this, &VelkorController::RunCheck);
    connect(&m_wake, &WakeSource::TimeChanged, this, &VelkorController::OnTimeChanged);

    // Set before the load: the alarm clock is first aimed by the first check.
    m_bBeforeFirstCheck = 1;
    LoadSettings();
    m_firstCheckTimer.start(kFirstCheckDelayMs, this);
    m_alarms.ArmAll();
    m_wavePlayer.LoadFromResource(QStringLiteral("LaunchSound"), QString());
}

VelkorController::~VelkorController() {
    // The wake-ups outlive us; nobody is left to look when they come.
    m_wake.Disarm();
}

void VelkorController::LoadSettings() {
    LoadSettingsFile(m_groups, SettingsFilePath());
    AimAlarmClock();
}

bool VelkorController::SaveSettings() {
    return SaveSettingsFile(m_groups, SettingsFilePath());
}

void VelkorController::LaunchGroup(int nGroup) {
    ::LaunchGroup(m_groups, nGroup, m_shell);
}

void VelkorController::CheckAlarms() {
    m_alarms.CheckAlarms(m_groups, LocalTimeAt(m_clock.Instant()), *this);
}

void VelkorController::PlayLaunchSound() {
    m_wavePlayer.Play(false);
}

void VelkorController::StartGroup(int nGroup) {
    LaunchGroup(nGroup);
}

VelkorController::GroupEntry VelkorController::Group(int nGroup) const {
    GroupEntry entry;
    for (int p = 0; p < GroupTable::kProgramsPerGroup; ++p) {
        const int i = GroupTable::ProgramIndex(nGroup, p);
        entry.strPath[p] = m_groups.m_strPath[i];
        entry.strArguments[p] = m_groups.m_strArguments[i];
    }
    entry.strGroupName = m_groups.m_strGroupName[nGroup];
    entry.nGroupIcon = m_groups.m_nGroupIcon[nGroup];
    entry.bShowMini = m_groups.m_bShowMini[nGroup];
    return entry;
}

void VelkorController::SetGroup(int nGroup, const GroupEntry& entry) {
    for (int p = 0; p < GroupTable::kProgramsPerGroup; ++p) {
        const int i = GroupTable::ProgramIndex(nGroup, p);
        m_groups.m_strPath[i] = entry.strPath[p];
        m_groups.m_strArguments[i] = entry.strArguments[p];
    }
    m_groups.m_strGroupName[nGroup] = entry.strGroupName;
    m_groups.m_nGroupIcon[nGroup] = entry.nGroupIcon;
    m_groups.m_bShowMini[nGroup] = entry.bShowMini;
    AimAlarmClock();
    emit GroupChanged(nGroup);
}

void VelkorController::SetAlarm(int nGroup, int bSetAlarm, int nHour, int nMinute) {
    m_alarms.AlarmConfirmed(m_groups, nGroup, bSetAlarm, nHour, nMinute);
    m_groups.m_bSetAlarm[nGroup] = bSetAlarm;
    m_groups.m_nMinute[nGroup] = nMinute;
    m_groups.m_nHour[nGroup] = nHour;
    AimAlarmClock();
    emit GroupChanged(nGroup);
}

bool VelkorController::StartsAtLogin() const {
    return m_autostart.IsEnabled();
}

void VelkorController::HideToTray() {
    emit HideRequested();
    SaveSettings();
}

void VelkorController::Close() {
    SaveSettings();
    emit QuitRequested();
}

void VelkorController::Exit() {
    emit QuitRequested();
}

void VelkorController::ToggleStartIconized() {
    m_groups.m_bStartIconized = m_groups.m_bStartIconized ? 0 : 1;
    emit OptionsChanged();
}

void VelkorController::TogglePlaySound() {
    m_groups.m_bPlaySound = m_groups.m_bPlaySound ? 0 : 1;
    emit OptionsChanged();
}

void VelkorController::ToggleStartAtLogin() {
    // Its state is the entry file, never a key of the settings file.
    QString error;
    if (!m_autostart.SetEnabled(!m_autostart.IsEnabled(), &error))
        qWarning("velkor: cannot change start at login: %s", qUtf8Printable(error));
    emit OptionsChanged();
}

void VelkorController::StartIconizedStep() {
    // Only the first check of the run may hide: an option turned on later waits for the next
    // start instead of hiding the window under the user's hands.
    if (!m_bBeforeFirstCheck)
        return;
    m_bBeforeFirstCheck = 0;
    if (m_groups.m_bStartIconized)
        HideToTray();
}

void VelkorController::RunCheck() {
    m_firstCheckTimer.stop();  // whatever ran this check first, it was the first
    StartIconizedStep();
    CheckAlarms();
    AimAlarmClock();
}

void VelkorController::OnTimeChanged() {
    RunCheck();
}

void VelkorController::AimAlarmClock() {
    // The first check, about 100 ms after start-up, runs the start-iconized step before any
    // alarm test, and aims the clock itself.
    if (m_bBeforeFirstCheck)
        return;
    // The clock is read again after the test: starting a group may have taken a while.
    m_nextCheck = AlarmSchedule::NextCheck(m_groups, m_alarms, m_clock.Instant());
    if (m_nextCheck == AlarmSchedule::kNever)
        m_wake.Disarm();
    else
        m_wake.Aim(m_nextCheck);
}

void VelkorController::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_firstCheckTimer.timerId()) {
        RunCheck();
        return;
    }
    QObject::timerEvent(event);
}
