#pragma once

#include <QBasicTimer>
#include <QDialog>
#include <QIcon>
#include <array>
#include <memory>

#include "AlarmClock.h"
#include "CIconButton.h"
#include "CSystemTray.h"
#include "CWavePlayer.h"
#include "ControlIds.h"
#include "GroupTable.h"
#include "Opener.h"
#include "ShellOpen.h"

class LocalClock;
class QMenu;

// The main window: five rows of name, time and start buttons over the group table,
// and the 100 ms clock that fires the daily alarms.
class CVelkorDlg : public QDialog, private AlarmActions {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = TemplateId::kMain;

    // The clock, the shell and the sound output default to the real ones; tests pass their own.
    explicit CVelkorDlg(QWidget* parent = nullptr, const LocalClock* clock = nullptr,
                        ShellOpen* shell = nullptr, SoundOutput* sound = nullptr);
    ~CVelkorDlg() override;

    // Shows the window and runs it until a close or the tray's exit ends it. Unlike exec(),
    // the run goes on while the window hides in the tray.
    int DoModal();

    void LoadSettings();
    // False when the file could not be written; the table is unchanged either way.
    bool SaveSettings();
    void LaunchGroup(int nGroup);
    void CheckAlarms();
    void UpdateGroupIcon(int nGroup);
    void UpdateTimeButton(int nGroup, bool bRefreshOnly);
    // Runs the group editor on a copy of the group and takes the copy back only on OK.
    void EditGroup(int nGroup);
    // One tick of the clock: the start-up hide step, then the alarm test.
    void OnTimer();

    // Into the tray: hide the window, show the icon, save. Without a notification area the
    // window is minimised to the taskbar instead, so it stays reachable, and still saves.
    void HideToTray();
    // The tray menu's commands (show, about, exit).
    void OnCommand(unsigned nCommand);
    // The window menu's commands (minimise, close, about and the two options).
    void OnSysCommand(unsigned nID);
    // Runs the about box modally; tray command 1027 and window menu item 301 both come here.
    void OnAbout();

    GroupTable& Groups() { return m_groups; }
    CSystemTray& TrayIcon() { return m_trayIcon; }
    QMenu& WindowMenu() { return *m_pWindowMenu; }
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
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnInitDialog();
    // Puts the icon in and takes it out again at once, ready for the first hide.
    void CreateTrayIcon();
    // A notification area appeared or went away while Velkor runs.
    void OnTrayAvailabilityChanged(bool bAvailable);
    void StartIconizedStep();
    void OnMinimized();
    void CreateWindowMenu();
    void CheckWindowMenuItem(unsigned nID, bool bChecked);
    // The spoken names and descriptions of a row's three buttons.
    void DescribeRow(int nGroup);
    void AimNextTick();
    void PlayLaunchSound() override;
    void StartGroup(int nGroup) override;

    // Members in the order they are built; destroyed in reverse.
    CSystemTray m_trayIcon;
    std::array<CIconButton, GroupTable::kGroupCount> m_btnAlarmTime;
    std::array<CIconButton, GroupTable::kGroupCount> m_btnLaunch;
    std::array<CIconButton, GroupTable::kGroupCount> m_btnGroupName;
    QIcon m_hIcon;
    GroupTable m_groups;
    QFont m_fontTime;
    unsigned char m_bFirstTick = 0;
    bool m_bPicturesPrepared = false;
    AlarmClock m_alarms;  // m_bArmed and m_bFirePending per group
    CWavePlayer m_wavePlayer;

    std::unique_ptr<LocalClock> m_ownClock;
    std::unique_ptr<ShellOpen> m_ownShell;
    const LocalClock* m_clock;
    ShellOpen* m_shell;
    Opener m_linkOpener;             // the about box's link; an opening may outlast the box
    QMenu* m_pWindowMenu = nullptr;  // a child of the window
    // Single-shot in effect: re-aimed at every tick just after the next tenth of a second.
    QBasicTimer m_tickTimer;
};
