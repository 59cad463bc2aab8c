#pragma once

#include <QBasicTimer>
#include <QObject>
#include <array>
#include <memory>
#include <string>

#include "AlarmClock.h"
#include "CWavePlayer.h"
#include "GroupTable.h"
#include "LocalClock.h"

class AutostartEntry;
class ShellOpen;
class SoundOutput;
class WakeSource;

// What Velkor does apart from showing it: the group table and its settings file, groups
// started by hand or by their alarm, the chime, the options and start at login. The main
// window shows it, hands it the user's edits and follows its signals. The alarm clock
// sleeps until the next moment it has something to do; a change of the table, a clock set,
// a time zone changed and a resume make it look again.
class VelkorController : public QObject, private AlarmActions {
    Q_OBJECT

public:
    // One group as the group editor changes it: everything but its alarm.
    struct GroupEntry {
        std::array<std::string, GroupTable::kProgramsPerGroup> strPath;
        std::array<std::string, GroupTable::kProgramsPerGroup> strArguments;
        std::string strGroupName;
        int nGroupIcon = 0;
        int bShowMini = 0;
    };

    // Loads the settings, arms every alarm and schedules the first check, about 100 ms on.
    // The services must outlive the controller.
    VelkorController(const LocalClock& clock, WakeSource& wake, ShellOpen& shell,
                     SoundOutput& sound, const AutostartEntry& autostart,
                     QObject* parent = nullptr);
    ~VelkorController() override;

    // Read only: every change goes through SetGroup, SetAlarm or a toggle, which aim the
    // alarm clock again and tell the window.
    const GroupTable& Groups() const { return m_groups; }
    const LocalClock& Clock() const { return m_clock; }

    void LoadSettings();
    // False when the file could not be written; the table is unchanged either way.
    bool SaveSettings();
    void LaunchGroup(int nGroup);
    void CheckAlarms();
    // One check, run when the alarm clock fires: the start-up hide step (on the first check
    // only), the alarm test, and the alarm clock aimed at the next moment that needs one.
    void RunCheck();
    // Where the alarm clock is aimed: AlarmSchedule::kNever when no alarm is to come.
    WallInstant NextCheck() const { return m_nextCheck; }

    GroupEntry Group(int nGroup) const;
    void SetGroup(int nGroup, const GroupEntry& entry);
    void SetAlarm(int nGroup, int bSetAlarm, int nHour, int nMinute);

    // Read from the autostart entry each time: it may be made or removed by hand.
    bool StartsAtLogin() const;

public slots:
    // The clock was set, the time zone changed or the machine resumed: a check at once.
    void OnTimeChanged();
    // Asks the window into the tray, then saves.
    void HideToTray();
    // The window's close: saves, then ends the run.
    void Close();
    // The tray's exit: ends the run without saving; the hide to the tray, the only way to
    // that menu, has saved already.
    void Exit();
    // The toggles change the option only; the next hide or close saves it.
    void ToggleStartIconized();
    void TogglePlaySound();
    void ToggleStartAtLogin();

signals:
    // A group's values changed through SetGroup or SetAlarm.
    void GroupChanged(int nGroup);
    // Start iconized, play sound or start at login changed.
    void OptionsChanged();
    // The window is to go into the tray; the save follows.
    void HideRequested();
    // The run is over; the application quits.
    void QuitRequested();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    static constexpr int kFirstCheckDelayMs = 100;

    void StartIconizedStep();
    void AimAlarmClock();
    void PlayLaunchSound() override;
    void StartGroup(int nGroup) override;

    GroupTable m_groups;
    unsigned char m_bBeforeFirstCheck = 0;
    AlarmClock m_alarms;  // which groups are armed and the days they fired on
    CWavePlayer m_wavePlayer;

    const LocalClock& m_clock;
    ShellOpen& m_shell;
    const AutostartEntry& m_autostart;
    WakeSource& m_wake;
    QBasicTimer m_firstCheckTimer;
    WallInstant m_nextCheck;
};
