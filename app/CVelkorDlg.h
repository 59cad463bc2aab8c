#pragma once

#include <QIcon>
#include <QWidget>
#include <array>

#include "CIconButton.h"
#include "CSystemTray.h"
#include "ControlIds.h"
#include "GroupTable.h"
#include "TrayWait.h"

class FileChooser;
class NotificationArea;
class Opener;
class QMenu;
class VelkorController;

// The main window: five rows of name, time and start buttons showing the controller's
// groups, the tray icon while the window is hidden, and the window menu. Edits made in the
// dialogs it opens go to the controller.
class CVelkorDlg : public QWidget {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = TemplateId::kMain;

    // The tray goes into `area`; the about box's link opens through `linkOpener`, which must
    // outlive the window: an opening may outlast the box. The group editor chooses its
    // programs through `chooser`.
    CVelkorDlg(VelkorController& controller, NotificationArea& area, Opener& linkOpener,
               FileChooser& chooser, QWidget* parent = nullptr);
    ~CVelkorDlg() override;

    void UpdateGroupIcon(int nGroup);
    // The alarm of the group on its time button: colours and HH:MM.
    void UpdateTimeButton(int nGroup);

    CSystemTray& TrayIcon() { return m_trayIcon; }
    QMenu& WindowMenu() { return *m_windowMenu; }
    CIconButton& NameButton(int nGroup) { return m_btnGroupName[nGroup]; }
    CIconButton& TimeButton(int nGroup) { return m_btnAlarmTime[nGroup]; }
    CIconButton& LaunchButton(int nGroup) { return m_btnLaunch[nGroup]; }

    // "HH:MM" as the time buttons show it: a leading 0 below 10, numbers in full.
    static QString TimeCaption(int nHour, int nMinute);
    // A bold sans face whose cell height is 11 points at the given resolution.
    static QFont TimeFont(int logicalDpi);

public slots:
    // Runs the group editor on a copy of the group; the controller takes it only on OK.
    void EditGroup(int nGroup);
    // Runs the alarm time dialog; the controller takes its values only on OK.
    void EditAlarm(int nGroup);
    // Out of the tray and onto the screen, in front.
    void ShowFromTray();
    // The tray menu's About and the window menu's About both come here.
    void OnAbout();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnInitDialog();
    // Puts the icon in and takes it out again at once, ready for the first hide.
    void CreateTrayIcon();
    void ConnectTrayMenu();
    // A notification area appeared or went away while Velkor runs.
    void OnTrayAvailabilityChanged(bool bAvailable);
    // Into the tray where there is one; minimised on the taskbar otherwise, so the window
    // stays reachable.
    void OnHideRequested();
    void MinimizeForController();
    // Our minimise again, after the compositor's grant of Qt's focus return undid it.
    void RepeatMinimize();
    void OnWaylandActivationChange();
    void LookForFocusReturn();
    void OnQuitRequested();
    void OnMinimized();
    void CreateWindowMenu();
    void UpdateWindowMenuChecks();
    // Caption, icon, time and spoken names of a row.
    void ShowGroup(int nGroup);
    // The spoken names and descriptions of a row's three buttons.
    void DescribeRow(int nGroup);

    VelkorController& m_controller;
    // Members in the order they are built; destroyed in reverse.
    CSystemTray m_trayIcon;
    std::array<CIconButton, GroupTable::kGroupCount> m_btnAlarmTime;
    std::array<CIconButton, GroupTable::kGroupCount> m_btnLaunch;
    std::array<CIconButton, GroupTable::kGroupCount> m_btnGroupName;
    QIcon m_icon;
    QFont m_fontTime;
    bool m_bPicturesPrepared = false;
    bool m_bBeenOnScreen = false;             // painted at least once
    bool m_bMinimizingForController = false;  // our own minimise, asked for by the controller
    // A hide was asked for while there was no tray; the window waits (minimised where the
    // window manager can) until one appears. Our own record: a compositor without a
    // minimised state (sway) never reports the window as minimised.
    TrayWait m_trayWait;
    Opener& m_linkOpener;
    FileChooser& m_chooser;
    QMenu* m_windowMenu = nullptr;  // a child of the window
};
