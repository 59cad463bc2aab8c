/*
 * Checks how the main window moves between screen, taskbar and tray, using a fake notification
 * area whose presence, icon and clicks the tests control. A minimise or HideToTray saves the
 * settings, then hides the window behind a tray icon if there is a tray, or leaves it minimised if
 * there is none. Clicks and menu items lead back to the window or end the run. Since init removes
 * the settings file, and tests remove it again before a step, its presence afterwards tells
 * whether that step saved. Data tables pass their actions as WindowAction functions, run once the
 * window is on screen.
 */
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "CAboutDlg.h"
#include "CVelkorDlg.h"
#include "FakeServices.h"
#include "MenuResource.h"
#include "ModalDriver.h"
#include "SettingsFileText.h"
#include "VelkorController.h"

namespace {

// Gives null when no popup is open, and also when the open popup is not a menu.
QMenu* OpenPopup() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Finds an item by the command number in its data, so the lookup does not depend on caption or
// position. Separators are skipped because their empty data would read as 0. Gives null if the
// command is not in the menu; the menu keeps ownership of the action.
QAction* ItemOf(QMenu& menu, unsigned nCommand) {
    for (QAction* action : menu.actions()) {
        if (!action->isSeparator() && action->data().toUInt() == nCommand)
            return action;
    }
    return nullptr;
}

using WindowAction = std::function<void(VelkorController&, CVelkorDlg&)>;

}  // namespace

// The main window's tray side: into the tray and back, the tray menu, the window menu and
// the start-up hide. A fake notification area stands in for the desktop's.
class MainWindowTrayTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyMinimiseGoesToTheTrayAndSaves_data();
    void everyMinimiseGoesToTheTrayAndSaves();
    void aMinimiseBeforeTheWindowWasOnScreenIsNotTheUsers();
    void leftClickOnTheTrayShowsTheWindow();
    void trayExitWritesNothingAndEndsTheRun();
    void windowMenuOpensFromMouseAndKeys_data();
    void windowMenuOpensFromMouseAndKeys();
    void windowMenuChecksTheLoadedOptions_data();
    void windowMenuChecksTheLoadedOptions();
    void windowMenuTogglesWriteNothing();
    void windowMenuCloseSavesAndEndsTheRun();
    void withoutATrayMinimisingKeepsTheWindowOnTheTaskbar();
    void aTrayThatAppearsTakesTheWaitingWindow_data();
    void aTrayThatAppearsTakesTheWaitingWindow();
    void aTrayThatGoesAwayGivesTheWindowBack();
    void windowMenuMinimizeHidesWithoutTheWindowManager();
    void aboutBoxOpensFromBothMenus_data();
    void aboutBoxOpensFromBothMenus();

private:
    FakeServices m_services;
    // Made anew in init and read in cleanup, so each test answers for its own dialogs.
    std::unique_ptr<ModalWatchdog> m_watchdog;
};

// The area is replaced as a whole, which drops the icon, counters and availability left by the
// test before. Tests that count adds or switch the tray off rely on this.
void MainWindowTrayTest::init() {
    m_watchdog = std::make_unique<ModalWatchdog>();
    m_services.area = FakeNotificationArea();
    QFile::remove(SettingsPath());
}

// Runs even when a test stopped early at a failed check, so open menus and dialogs do not leak
// into the next one. A test whose own checks all passed still fails here if the watchdog reports a
// dialog.
void MainWindowTrayTest::cleanup() {
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    CloseModals();
    QVERIFY2(m_watchdog->Left().isEmpty(),
             qPrintable("a dialog opened that nothing asked for: " + m_watchdog->Left()));
}

void MainWindowTrayTest::everyMinimiseGoesToTheTrayAndSaves_data() {
    QTest::addColumn<WindowAction>("minimise");
    // The flag is added to the current state, so other state bits stay as they are.
    QTest::newRow("window manager") << WindowAction([](VelkorController&, CVelkorDlg& dlg) {
        dlg.setWindowState(dlg.windowState() | Qt::WindowMinimized);
    });
    QTest::newRow("showMinimized")
        << WindowAction([](VelkorController&, CVelkorDlg& dlg) { dlg.showMinimized(); });
    QTest::newRow("window menu") << WindowAction([](VelkorController&, CVelkorDlg& dlg) {
        QAction* item = ItemOf(dlg.WindowMenu(), kCmdSysMinimize);
        QVERIFY(item != nullptr);
        item->trigger();
    });
}

// The alarm is changed after the window is up and saved by nothing but the minimise, so finding
// Hour5=17 in the file proves that the minimise itself wrote it.
void MainWindowTrayTest::everyMinimiseGoesToTheTrayAndSaves() {
    QFETCH(WindowAction, minimise);
    VelkorController ctl(m_services.clock, m_services.wake, m_services.shell, m_services.sound,
                         m_services.autostart);
    CVelkorDlg dlg(ctl, m_services.area, m_services.opener, m_services.chooser);
    QCOMPARE(m_services.area.adds, 1);  // created and taken out at once
    QVERIFY(!m_services.area.iconIn);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    ctl.SetAlarm(4, 0, 17, 0);
    minimise(ctl, dlg);
    // Polls, because a minimise that arrives as a state change may be acted on later from the
    // event loop.
    QTRY_VERIFY(!dlg.isVisible());
    QVERIFY(m_services.area.iconIn);
    QCOMPARE(m_services.area.tip, QStringLiteral("Program Velkor"));
    QFile file(SettingsPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The line breaks on both sides make this match a whole line; without the last one, Hour5=170
    // would pass too.
    QVERIFY(file.readAll().contains("\nHour5=17\n"));
    m_services.area.Click(QSystemTrayIcon::Trigger);
    QVERIFY(dlg.isVisible());
    // Hiding a window does not clear its minimised flag, so showing it again is not enough: the
    // flag has to be removed as well.
    QVERIFY2(!dlg.isMinimized(), "the window came back minimised");
}

// A window manager that holds a new window back may call it minimised before it first shows
// it; the window must come up when it is shown, not go into the tray.
void MainWindowTrayTest::aMinimiseBeforeTheWindowWasOnScreenIsNotTheUsers() {
    VelkorController ctl(m_services.clock, m_services.wake, m_services.shell, m_services.sound,
                         m_services.autostart);
    CVelkorDlg dlg(ctl, m_services.area, m_services.opener, m_services.chooser);
    dlg.show();
    dlg.setWindowState(dlg.windowState() | Qt::WindowMinimized);  // before any paint
    QCoreApplication::processEvents();  // runs a hide into the tray, had one been queued
    QVERIFY2(!m_services.area.iconIn, "the window went into the tray before it was ever shown");
    // Lifts the minimised state as a window manager would when it lets the window appear.
    dlg.setWindowState(dlg.windowState() & ~Qt::WindowMinimized);
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QVERIFY(dlg.isVisible());
    QVERIFY(!m_services.area.iconIn);
    // Once on screen, a minimise is the user's and goes into the tray as always.
    dlg.repaint();
    // The same state change as at the start of the test, now after a paint, must have the opposite
    // result.
    dlg.setWindowState(dlg.windowState() | Qt::WindowMinimized);
    QTRY_VERIFY(!dlg.isVisible());
    QVERIFY(m_services.area.iconIn);
}

// Covers both ways back from the tray, the plain click and the default item of the tray menu. Each
// must show the window and take the icon out.
void MainWindowTrayTest::leftClickOnTheTrayShowsTheWindow() {
    VelkorController ctl(m_services.clock, m_services.wake, m_services.shell, m_services.sound,
                         m_services.autostart);
    CVelkorDlg dlg(ctl, m_services.area, m_services.opener, m_services.chooser);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    ctl.HideToTray();
    QVERIFY(!dlg.isVisible());
    // HideToTray has just saved. With that file gone, one found after the click could only come
    // from showing the window.
    QFile::remove(SettingsPath());
    m_services.area.Click(QSystemTrayIcon::Trigger);
    QVERIFY(dlg.isVisible());
    QVERIFY(!dlg.isMinimized());
    QVERIFY(!m_services.area.iconIn);
    QVERIFY(!QFile::exists(SettingsPath()));
    // And again through the tray menu's first item.
    ctl.HideToTray();
    m_services.area.Click(QSystemTrayIcon::Context);
    QMenu* menu = OpenPopup();
    QVERIFY(menu != nullptr);
    QCOMPARE(menu->defaultAction()->text(), QStringLiteral("&Show Program Velkor"));
    menu->defaultAction()->trigger();
    QVERIFY(dlg.isVisible());
    QVERIFY(!m_services.area.iconIn);
}

// Exit from the tray drops unsaved changes, unlike closing the window, which saves. The alarm is
// changed after the last save, so there is something to lose, and still no file may appear.
void MainWindowTrayTest::trayExitWritesNothingAndEndsTheRun() {
    VelkorController ctl(m_services.clock, m_services.wake, m_services.shell, m_services.sound,
                         m_services.autostart);
    CVelkorDlg dlg(ctl, m_services.area, m_services.opener, m_services.chooser);
    QSignalSpy ended(&ctl, &VelkorController::QuitRequested);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    ctl.HideToTray();
    QCOMPARE(ended.count(), 0);  // the run goes on in the tray
    QFile::remove(SettingsPath());
    ctl.SetAlarm(0, 0, 0, 42);
    m_services.area.Click(QSystemTrayIcon::Context);
    QMenu* menu = OpenPopup();
    QVERIFY(menu != nullptr);
    QCOMPARE(menu->actions().back()->text(), QStringLiteral("&Exit"));
    menu->actions().back()->trigger();
    QCOMPARE(ended.count(), 1);
    QVERIFY(!QFile::exists(SettingsPath()));
    QVERIFY(!m_services.area.iconIn);
    // Exit has to switch the tray icon off, not just leave it out of the area.
    QVERIFY(!dlg.TrayIcon().IsActive());
}

// Each row leaves the menu open and returns. The events are built by hand so that the mouse and
// keyboard reasons can be told apart.
void MainWindowTrayTest::windowMenuOpensFromMouseAndKeys_data() {
    QTest::addColumn<WindowAction>("open");
    QTest::newRow("right click on the window")
        << WindowAction([](VelkorController&, CVelkorDlg& dlg) {
               QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3),
                                       dlg.mapToGlobal(QPoint(3, 3)));
               QApplication::sendEvent(&dlg, &event);
           });
    QTest::newRow("right click on a button")
        << WindowAction([](VelkorController&, CVelkorDlg& dlg) {
               QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                       dlg.mapToGlobal(QPoint(5, 5)));
               // Sent to the button, not the window. Qt passes a context menu event on to the
               // parent when a widget does not accept it, and the window's menu depends on that.
               QApplication::sendEvent(&dlg.TimeButton(4), &event);
           });
    QTest::newRow("menu key") << WindowAction([](VelkorController&, CVelkorDlg& dlg) {
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                dlg.mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(&dlg.NameButton(0), &event);
    });
    QTest::newRow("Shift+F10") << WindowAction([](VelkorController&, CVelkorDlg& dlg) {
        QTest::keyClick(&dlg.NameButton(0), Qt::Key_F10, Qt::ShiftModifier);
    });
    // As the keys come from the windowing system: through the application's key handling,
    // where a Qt may turn a key into a context menu event of its own.
    QTest::newRow("Shift+F10 from the system")
        << WindowAction([](VelkorController&, CVelkorDlg& dlg) {
               // A key sent to the native window goes to whichever widget has the focus, so the
               // focus is set first.
               dlg.NameButton(0).setFocus();
               QTest::keyClick(dlg.windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
           });
}

// The menu must still be open when the action returns, so opening it may not block in a loop of
// its own.
void MainWindowTrayTest::windowMenuOpensFromMouseAndKeys() {
    QFETCH(WindowAction, open);
    VelkorController ctl(m_services.clock, m_services.wake, m_services.shell, m_services.sound,
                         m_services.autostart);
    CVelkorDlg dlg(ctl, m_services.area, m_services.opener, m_services.chooser);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // Set up before the action, so that a second opening caused by the same key press is counted.
    QSignalSpy shown(&dlg.WindowMenu(), &QMenu::aboutToShow);
    open(ctl, dlg);
    QCOMPARE(OpenPopup(), &dlg.WindowMenu());
    QCOMPARE(shown.count(), 1);  // once, not again on top of itself
    // Items are compared in order with separators as "-", so a moved or missing item fails as well
    // as a changed caption.
    QStringList texts;
    for (QAction* action : dlg.WindowMenu().actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(texts, (QStringList{"Minimize", "Close", "-", "Info &about...", "Start &Iconized",
                                 "Play &Sound", "Start at &Login"}));
}

// Any non-zero number counts as on, here 7 and -1. With no file, Start Iconized is off and Play
// Sound is on.
void MainWindowTrayTest::windowMenuChecksTheLoadedOptions_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("startIconized");
    QTest::addColumn<bool>("playSound");
    QTest::newRow("no file") << QByteArray() << false << true;
    QTest::newRow("both on") << QByteArray("[Velkor]\nStartIconized=1\nPlaySound=7\n") << true
                             << true;
    QTest::newRow("both off") << QByteArray("[Velkor]\nStartIconized=0\nPlaySound=0\n") << false
                              << false;
    QTest::newRow("iconized only")
        << QByteArray("[Velkor]\nStartIconized=-1\nPlaySound=0\n") << true << false;
}

void MainWindowTrayTest::windowMenuChecksTheLoadedOptions() {
    QFETCH(QByteArray, settings);
    // The file is written before the controller is built, so that the values are there to load. An
    // empty row writes nothing and so tests a missing file, not an empty one.
    if (!settings.isEmpty())
        WriteSettings(settings);
    VelkorController ctl(m_services.clock, m_services.wake, m_services.shell, m_services.sound,
                         m_services.autostart);
    CVelkorDlg dlg(ctl, m_services.area, m_services.opener, m_services.chooser);
    QTEST(ItemOf(dlg.WindowMenu(), kCmdStartIconized)->isChecked(), "startIconized");
    QTEST(ItemOf(dlg.WindowMenu(), kCmdPlaySound)->isChecked(), "playSound");
    QVERIFY(!ItemOf(dlg.WindowMenu(), kCmdAbout)->isChecked());
    // Commands that act at once must not carry a check mark, or triggering them would toggle it.
    QVERIFY(!ItemOf(dlg.WindowMenu(), kCmdSysMinimize)->isCheckable());
}

// A toggle changes the controller's table and the check mark together, but leaves the disk alone
// until something else saves.
void MainWindowTrayTest::windowMenuTogglesWriteNothing() {
    VelkorController ctl(m_services.clock, m_services.wake, m_services.shell, m_services.sound,
                         m_services.autostart);
    CVelkorDlg dlg(ctl, m_services.area, m_services.opener, m_services.chooser);
    QAction* iconized = ItemOf(dlg.WindowMenu(), kCmdStartIconized);
    QAction* sound = ItemOf(dlg.WindowMenu(), kCmdPlaySound);
    struct Step {
        QAction* item;
        int startIconized, playSound;
    };
    // Each step gives both values expected after its click, starting from the defaults 0 and 1.
    // The first click gives 1, 1 and the second 1, 0, so a toggle that also touched the other
    // option would show.
    for (const Step& step : {Step{iconized, 1, 1}, Step{sound, 1, 0}, Step{sound, 1, 1},
                             Step{iconized, 0, 1}, Step{sound, 0, 0}}) {
        step.item->trigger();
        QCOMPARE(ctl.Groups().m_bStartIconized, step.startIconized);
        QCOMPARE(ctl.Groups().m_bPlaySound, step.playSound);
        QCOMPARE(iconized->isChecked(), step.startIconized != 0);
        QCOMPARE(sound->isChecked(), step.playSound != 0);
    }
    QVERIFY(!QFile::exists(SettingsPath()));
    ctl.HideToTray();  // the next save carries them
    QFile file(SettingsPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains("\nStartIconized=0\n"));
    QVERIFY(text.contains("\nPlaySound=0\n"));
}

// Close in the window menu has to behave like a close request: one QuitRequested, the window gone
// and the settings saved.
void MainWindowTrayTest::windowMenuCloseSavesAndEndsTheRun() {
    VelkorController ctl(m_services.clock, m_services.wake, m_services.shell, m_services.sound,
                         m_services.autostart);
    CVelkorDlg dlg(ctl, m_services.area, m_services.opener, m_services.chooser);
    QSignalSpy ended(&ctl, &VelkorController::QuitRequested);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    ItemOf(dlg.WindowMenu(), kCmdSysClose)->trigger();
    QCOMPARE(ended.count(), 1);
    QVERIFY(!dlg.isVisible());
    QVERIFY(QFile::exists(SettingsPath()));
}

void MainWindowTrayTest::withoutATrayMinimisingKeepsTheWindowOnTheTaskbar() {
    // Set before the window is built, so it starts without a tray.
    m_services.area.available = false;
    {
        // The inner block destroys the first window and controller before the settings for the
        // second pair are written.
        VelkorController ctl(m_services.clock, m_services.wake, m_services.shell, m_services.sound,
                             m_services.autostart);
        CVelkorDlg dlg(ctl, m_services.area, m_services.opener, m_services.chooser);
        QVERIFY(!dlg.TrayIcon().IsActive());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.showMinimized();
        // Waits for the save, which shows that the minimise was handled; the window is then
        // checked to be minimised but still visible to the desktop.
        QTRY_VERIFY(QFile::exists(SettingsPath()));
        QVERIFY(dlg.isVisible());
        QVERIFY(dlg.isMinimized());
        QCOMPARE(m_services.area.adds, 0);
    }
    // Start-iconized starts minimised instead.
    WriteSettings("[Velkor]\nStartIconized=1\n");
    VelkorController ctl(m_services.clock, m_services.wake, m_services.shell, m_services.sound,
                         m_services.autostart);
    CVelkorDlg dlg(ctl, m_services.area, m_services.opener, m_services.chooser);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // This is the call that carries out Start Iconized; showing the window does not.
    ctl.RunCheck();
    QVERIFY(dlg.isVisible());
    QVERIFY(dlg.isMinimized());
    QFile file(SettingsPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // PlaySound was not in the two lines written above, so finding it shows that the file was
    // written again from the controller's table.
    QVERIFY(file.readAll().contains("\nPlaySound=1\n"));
    file.close();
    // The minimise that hide makes is the same hide: the file is written once, not again.
    QVERIFY(QFile::remove(SettingsPath()));
    // Leaves time for a late state change to arrive. If it counted as a second minimise, the file
    // would come back.
    QTest::qWait(100);
    QVERIFY(!QFile::exists(SettingsPath()));
}

// The first three rows bring the window into the minimised state by different routes. The last
// leaves it on screen, where a new tray must not take it away.
void MainWindowTrayTest::aTrayThatAppearsTakesTheWaitingWindow_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<WindowAction>("before");
    QTest::addColumn<bool>("intoTheTray");
    QTest::newRow("start iconized, panel after Velkor")
        << QByteArray("[Velkor]\nStartIconized=1\n")
        << WindowAction([](VelkorController& ctl, CVelkorDlg&) { ctl.RunCheck(); }) << true;
    QTest::newRow("minimised by the window manager")
        << QByteArray()
        << WindowAction([](VelkorController&, CVelkorDlg& dlg) { dlg.showMinimized(); }) << true;
    QTest::newRow("minimised from the window menu")
        << QByteArray() << WindowAction([](VelkorController&, CVelkorDlg& dlg) {
               ItemOf(dlg.WindowMenu(), kCmdSysMinimize)->trigger();
           })
        << true;
    QTest::newRow("window on screen")
        << QByteArray() << WindowAction([](VelkorController&, CVelkorDlg&) {}) << false;
}

// One expected value serves for the whole test: a window that was minimised must end up hidden,
// with the icon in and a file saved, while one on screen must stay visible with no icon and no
// save.
void MainWindowTrayTest::aTrayThatAppearsTakesTheWaitingWindow() {
    QFETCH(QByteArray, settings);
    QFETCH(WindowAction, before);
    QFETCH(bool, intoTheTray);
    if (!settings.isEmpty())
        WriteSettings(settings);
    m_services.area.available = false;
    VelkorController ctl(m_services.clock, m_services.wake, m_services.shell, m_services.sound,
                         m_services.autostart);
    CVelkorDlg dlg(ctl, m_services.area, m_services.opener, m_services.chooser);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    before(ctl, dlg);
    QTRY_COMPARE(dlg.isMinimized(), intoTheTray);
    // Removes what the minimise saved, so the later check sees just the save made when the tray
    // appears.
    QFile::remove(SettingsPath());
    // The checks below do not wait, so the window has to react within this call.
    m_services.area.SetAvailable(true);
    QVERIFY(dlg.TrayIcon().IsActive());
    QCOMPARE(dlg.isVisible(), !intoTheTray);
    QCOMPARE(m_services.area.iconIn, intoTheTray);
    QCOMPARE(QFile::exists(SettingsPath()), intoTheTray);
    // The tray is used from now on.
    m_services.area.Click(QSystemTrayIcon::Trigger);
    QVERIFY(dlg.isVisible());
    QVERIFY(!m_services.area.iconIn);
    dlg.showMinimized();
    QTRY_VERIFY(!dlg.isVisible());
    QVERIFY(m_services.area.iconIn);
}

void MainWindowTrayTest::aTrayThatGoesAwayGivesTheWindowBack() {
    // Whether the window takes the focus as it comes back needs a window manager; the end to
    // end check on a real panel looks at that.
    VelkorController ctl(m_services.clock, m_services.wake, m_services.shell, m_services.sound,
                         m_services.autostart);
    CVelkorDlg dlg(ctl, m_services.area, m_services.opener, m_services.chooser);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.showMinimized();
    QTRY_VERIFY(!dlg.isVisible());
    // With the tray gone, a hidden window would have no icon left to bring it back, so it must
    // return by itself and not minimised.
    m_services.area.SetAvailable(false);
    QVERIFY(dlg.isVisible());
    QVERIFY(!dlg.isMinimized());
    QVERIFY(!dlg.TrayIcon().IsActive());
    // Without a tray the next minimise keeps the window on the taskbar, and still saves.
    QFile::remove(SettingsPath());
    dlg.showMinimized();
    QTRY_VERIFY(QFile::exists(SettingsPath()));
    QVERIFY(dlg.isVisible());
    QVERIFY(dlg.isMinimized());
    QVERIFY(!m_services.area.iconIn);
    // A panel going away while the window is on screen changes nothing on it.
    m_services.area.SetAvailable(true);
    // The window was left minimised, and the tray that just appeared takes such a window in. It
    // has to be brought back first to test losing the tray with the window on screen.
    dlg.ShowFromTray();
    m_services.area.SetAvailable(false);
    QVERIFY(dlg.isVisible());
    QVERIFY(!m_services.area.iconIn);
}

// The menu command hides the window directly instead of minimising it and reacting to the state
// change. The checks therefore run straight after the trigger, without polling.
void MainWindowTrayTest::windowMenuMinimizeHidesWithoutTheWindowManager() {
    VelkorController ctl(m_services.clock, m_services.wake, m_services.shell, m_services.sound,
                         m_services.autostart);
    CVelkorDlg dlg(ctl, m_services.area, m_services.opener, m_services.chooser);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    ItemOf(dlg.WindowMenu(), kCmdSysMinimize)->trigger();
    // At once, and without a minimised state for a window manager to grant first.
    QVERIFY(!dlg.isVisible());
    QVERIFY(!(dlg.windowState() & Qt::WindowMinimized));
    QVERIFY(m_services.area.iconIn);
    QVERIFY(QFile::exists(SettingsPath()));
}

void MainWindowTrayTest::aboutBoxOpensFromBothMenus_data() {
    QTest::addColumn<WindowAction>("choose");
    QTest::newRow("window menu") << WindowAction(
        [](VelkorController&, CVelkorDlg& dlg) { ItemOf(dlg.WindowMenu(), kCmdAbout)->trigger(); });
    // Captures the test object to reach the fake area; this is valid because the same object runs
    // the rows later.
    QTest::newRow("tray menu") << WindowAction([this](VelkorController& ctl, CVelkorDlg&) {
        ctl.HideToTray();
        m_services.area.Click(QSystemTrayIcon::Context);
        QMenu* menu = OpenPopup();
        QVERIFY(menu != nullptr);
        // The item is found by position, so its caption is checked before it is triggered.
        QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("&Info about..."));
        menu->actions().at(1)->trigger();
    });
}

// The box runs its own event loop, so the code that closes it has to be registered before the menu
// item is chosen. Otherwise the choose call would not return.
void MainWindowTrayTest::aboutBoxOpensFromBothMenus() {
    QFETCH(WindowAction, choose);
    VelkorController ctl(m_services.clock, m_services.wake, m_services.shell, m_services.sound,
                         m_services.autostart);
    CVelkorDlg dlg(ctl, m_services.area, m_services.opener, m_services.chooser);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    bool driven = false, opened = false;
    OnNextModal(
        [&](QWidget* modal) {
            // A modal of another type leaves "opened" false, so the test fails even though the
            // driver ran.
            auto* about = qobject_cast<CAboutDlg*>(modal);
            if (about == nullptr)
                return;
            opened = about->isVisible();
            about->reject();
        },
        driven);
    choose(ctl, dlg);  // returns when the box is closed
    // Both are needed: "driven" for the callback having run, "opened" for an about box that was
    // really visible.
    QVERIFY(driven && opened);
}

// Supplies main with a QApplication, without which no widget can be created.
QTEST_MAIN(MainWindowTrayTest)
#include "MainWindowTrayTest.moc"
