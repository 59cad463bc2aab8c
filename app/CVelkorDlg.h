#pragma once

#include <QBasicTimer>
#include <QDialog>
#include <QIcon>
#include <array>
#include <memory>

#include "AlarmClock.h"
#include "CIconButton.h"
#include "CWavePlayer.h"
#include "GroupTable.h"
#include "ShellOpen.h"

class LocalClock;

// The main window: five rows of name, time and start buttons over the group table,
// and the 100 ms clock that fires the daily alarms.
class CVelkorDlg : public QDialog, private AlarmActions {
    Q_OBJECT

public:
    static constexpr int kTickMilliseconds = 100;
    static constexpr unsigned kTemplateId = 102;

    // The clock and the shell default to the real ones; tests pass their own.
    explicit CVelkorDlg(QWidget* parent = nullptr, const LocalClock* clock = nullptr,
                        ShellOpen* shell = nullptr);
    ~CVelkorDlg() override;

    void LoadSettings();
    // False when the file could not be written; the table is unchanged either way.
    bool SaveSettings();
    void LaunchGroup(int nGroup);
    void CheckAlarms();
    void UpdateGroupIcon(int nGroup);
    void UpdateTimeButton(int nGroup, bool bRefreshOnly);
    // One tick of the clock: the start-up hide step, then the alarm test.
    void OnTimer();

    GroupTable& Groups() { return m_groups; }
    CIconButton& NameButton(int nGroup) { return m_btnGroupName[nGroup]; }
    CIconButton& TimeButton(int nGroup) { return m_btnAlarmTime[nGroup]; }
    CIconButton& LaunchButton(int nGroup) { return m_btnLaunch[nGroup]; }

    // "HH:MM" as the time buttons show it: a leading 0 below 10, numbers in full.
    static QString TimeCaption(int nHour, int nMinute);
    // A bold sans face whose cell height is 11 points at the given resolution.
    static QFont TimeFont(int logicalDpi);

public slots:
    void accept() override;  // an OK command never ends the main window

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void OnInitDialog();
    void StartIconizedStep();
    void AimNextTick();
    void PlayLaunchSound() override;
    void StartGroup(int nGroup) override;

    // Members in the order they are built; destroyed in reverse.
    std::array<CIconButton, GroupTable::kGroupCount> m_btnAlarmTime;
    std::array<CIconButton, GroupTable::kGroupCount> m_btnLaunch;
    std::array<CIconButton, GroupTable::kGroupCount> m_btnGroupName;
    QIcon m_hIcon;
    GroupTable m_groups;
    QFont m_fontTime;
    unsigned char m_bFirstTick = 0;
    AlarmClock m_alarms;  // m_bArmed and m_bFirePending per group
    CWavePlayer m_wavePlayer;

    std::unique_ptr<LocalClock> m_ownClock;
    std::unique_ptr<ShellOpen> m_ownShell;
    const LocalClock* m_clock;
    ShellOpen* m_shell;
    // Single-shot in effect: re-aimed at every tick just after the next tenth of a second.
    QBasicTimer m_tickTimer;
};
