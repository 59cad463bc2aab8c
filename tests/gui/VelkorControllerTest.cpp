#include <QDialog>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "AlarmSchedule.h"
#include "ControllerTable.h"
#include "FakeServices.h"
#include "ModalDriver.h"
#include "SettingsFileText.h"
#include "VelkorController.h"

// What Velkor does without its window: alarms and the chime on a check, the start-up hide,
// and when the settings are written.

namespace {

// Shell starts and sounds, in the order they happened.
std::vector<std::string> g_events;

using Request = std::function<void(VelkorController&)>;
using Events = std::vector<std::string>;

}  // namespace

class VelkorControllerTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void alarmsPlayTheSoundThenStartTheGroup();
    void alarmFiresWhileAModalDialogIsOpen();
    void everyChangeAimsTheAlarmClock();
    void theAlarmDialogsOKStartsAgainOnlyAChangedAlarm();
    void startIconizedHidesOnTheFirstCheckOnly();
    void savesOnHideAndCloseButNotOnExit_data();
    void savesOnHideAndCloseButNotOnExit();

private:
    // One check at `now`: what it started and played.
    Events CheckAt(VelkorController& ctl, LocalTime now) {
        g_events.clear();
        m_services.clock.Set(now);
        ctl.RunCheck();
        return g_events;
    }

    FakeServices m_services;
};

void VelkorControllerTest::init() {
    g_events.clear();
    m_services.shell.log = &g_events;
    QFile::remove(SettingsPath());
    m_services.sound.log = &g_events;
    m_services.clock.Set({12, 0, 30});
}

void VelkorControllerTest::cleanup() {
    CloseModals();
}

void VelkorControllerTest::alarmsPlayTheSoundThenStartTheGroup() {
    VelkorController ctl(m_services.clock, m_services.wake, m_services.shell, m_services.sound,
                         m_services.autostart);
    GroupTable t = ctl.Groups();
    for (int g : {1, 3}) {
        t.m_bSetAlarm[g] = 1;
        t.m_nHour[g] = 7;
        t.m_nMinute[g] = 30;
        t.m_strPath[GroupTable::ProgramIndex(g, 0)] = "/bin/g" + std::to_string(g);
    }
    t.m_bShowMini[3] = 1;
    ApplyTable(ctl, t);
    QSignalSpy changed(&ctl, &VelkorController::GroupChanged);
    QCOMPARE(CheckAt(ctl, {7, 29, 59}), Events{});
    QCOMPARE(CheckAt(ctl, {7, 30, 0}),
             (Events{"sound", "open /bin/g1 [] 4", "sound", "open /bin/g3 [] 7"}));
    QCOMPARE(CheckAt(ctl, {7, 30, 4}), Events{});
    QCOMPARE(CheckAt(ctl, {7, 30, 56}), Events{});
    t.m_bPlaySound = 0;
    t.m_bSetAlarm[1] = 0;
    ApplyTable(ctl, t);
    QCOMPARE(CheckAt(ctl, {7, 30, 1, 2026, 6, 16}), Events{"open /bin/g3 [] 7"});
    // Firing changes nothing on the rows: the window is told only of the alarm turned off.
    QCOMPARE(changed.count(), 1);
}

void VelkorControllerTest::alarmFiresWhileAModalDialogIsOpen() {
    VelkorController ctl(m_services.clock, m_services.wake, m_services.shell, m_services.sound,
                         m_services.autostart);
    ctl.RunCheck();  // the first check, after which the alarm clock sleeps: no alarm is on
    QCOMPARE(ctl.NextCheck(), AlarmSchedule::kNever);
    VelkorController::GroupEntry late = ctl.Group(2);
    late.strPath[4] = "/bin/late";
    ctl.SetGroup(2, late);
    m_services.clock.Set({6, 15, 1});
    bool startedInsideDialog = false;
    QDialog modal;
    // The alarm is set only once the dialog is open, as the alarm dialog's OK sets it: the
    // alarm clock is woken by the change and reads the table as it is.
    QTimer::singleShot(0, &modal, [&] { ctl.SetAlarm(2, 1, 6, 15); });
    QTimer poll;
    connect(&poll, &QTimer::timeout, &modal, [&] {
        if (!g_events.empty()) {
            startedInsideDialog = modal.isVisible();
            modal.reject();
        }
    });
    poll.start(5);
    QTimer::singleShot(5000, &modal, &QDialog::reject);  // never hang the run
    modal.exec();
    QVERIFY(startedInsideDialog);
    QCOMPARE(g_events, (std::vector<std::string>{"sound", "open /bin/late [] 4"}));
}

// The alarm clock looks at the time only when something changed: the table (the alarm
// dialog, the group editor, a load) or the time itself (a clock set, a zone changed, a
// resume). Each aims it anew.
void VelkorControllerTest::everyChangeAimsTheAlarmClock() {
    const auto at = [](LocalTime t) {
        FakeClock clock(t);
        return clock.Instant();
    };
    VelkorController ctl(m_services.clock, m_services.wake, m_services.shell, m_services.sound,
                         m_services.autostart);
    ctl.RunCheck();
    QCOMPARE(ctl.NextCheck(), AlarmSchedule::kNever);
    // The alarm dialog's OK, after today's window.
    ctl.SetAlarm(0, 1, 7, 30);
    QCOMPARE(ctl.NextCheck(), at({7, 30, 0, 2026, 6, 16}));
    // The clock set back unannounced: the group editor's OK reads it anew.
    m_services.clock.Set({7, 29, 0});
    ctl.SetGroup(1, ctl.Group(1));
    QCOMPARE(ctl.NextCheck(), at({7, 30, 0}));
    m_services.clock.Set({12, 0, 30});
    ctl.SetAlarm(0, 1, 12, 1);
    QCOMPARE(ctl.NextCheck(), at({12, 1, 0}));
    WriteSettings("[Velkor]\nSetAlarm4=1\nHour4=12\nMinute4=0\n");
    ctl.LoadSettings();
    QCOMPARE(ctl.NextCheck(), at({12, 0, 0, 2026, 6, 16}));  // today's window is over

    ctl.SetAlarm(3, 1, 7, 30);
    VelkorController::GroupEntry g3 = ctl.Group(3);
    g3.strPath[0] = "/bin/g3";
    ctl.SetGroup(3, g3);
    m_services.clock.Set({7, 29, 50});
    ctl.OnTimeChanged();
    QCOMPARE(ctl.NextCheck(), at({7, 30, 0}));
    // Set forward past the window: missed, nothing late.
    m_services.clock.Set({7, 30, 7});
    ctl.OnTimeChanged();
    QCOMPARE(g_events, std::vector<std::string>{});
    QCOMPARE(ctl.NextCheck(), at({7, 30, 0, 2026, 6, 16}));
    // Resumed inside the next day's window.
    m_services.clock.Set({7, 30, 3, 2026, 6, 16});
    ctl.OnTimeChanged();
    QCOMPARE(g_events, (std::vector<std::string>{"sound", "open /bin/g3 [] 4"}));
    QCOMPARE(ctl.NextCheck(), at({7, 30, 56, 2026, 6, 16}));
}

// The same day's minute seen again (the clock set back, the autumn night's hour) starts the
// group again only when its alarm was changed in between, not merely confirmed.
void VelkorControllerTest::theAlarmDialogsOKStartsAgainOnlyAChangedAlarm() {
    VelkorController ctl(m_services.clock, m_services.wake, m_services.shell, m_services.sound,
                         m_services.autostart);
    ctl.SetAlarm(0, 1, 7, 30);
    VelkorController::GroupEntry g0 = ctl.Group(0);
    g0.strPath[0] = "/bin/g0";
    ctl.SetGroup(0, g0);
    const Events started{"sound", "open /bin/g0 [] 4"};
    QCOMPARE(CheckAt(ctl, {7, 30, 0}), started);
    QCOMPARE(CheckAt(ctl, {7, 30, 57}), Events{});  // armed again
    ctl.SetAlarm(0, 1, 7, 30);
    QCOMPARE(CheckAt(ctl, {7, 30, 1}), Events{});
    QCOMPARE(CheckAt(ctl, {7, 30, 57}), Events{});
    ctl.SetAlarm(0, 0, 7, 30);
    ctl.SetAlarm(0, 1, 7, 30);
    QCOMPARE(CheckAt(ctl, {7, 30, 2}), started);
}

void VelkorControllerTest::startIconizedHidesOnTheFirstCheckOnly() {
    {
        WriteSettings("[Velkor]\nStartIconized=1\n");
        VelkorController ctl(m_services.clock, m_services.wake, m_services.shell, m_services.sound,
                             m_services.autostart);
        QSignalSpy hides(&ctl, &VelkorController::HideRequested);
        ctl.RunCheck();
        QCOMPARE(hides.count(), 1);
        QVERIFY2(ReadSettings().contains("\nPlaySound=1\n"), "the hide writes the whole table");
        ctl.RunCheck();
        QCOMPARE(hides.count(), 1);
    }
    // Turned on after the first check, the option waits for the next start.
    QFile::remove(SettingsPath());
    VelkorController ctl(m_services.clock, m_services.wake, m_services.shell, m_services.sound,
                         m_services.autostart);
    QSignalSpy hides(&ctl, &VelkorController::HideRequested);
    ctl.RunCheck();
    ctl.ToggleStartIconized();
    ctl.RunCheck();
    ctl.RunCheck();
    QCOMPARE(hides.count(), 0);
    QVERIFY(!QFile::exists(SettingsPath()));
}

void VelkorControllerTest::savesOnHideAndCloseButNotOnExit_data() {
    QTest::addColumn<Request>("request");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("hides");
    QTest::addColumn<int>("quits");
    QTest::newRow("hide to the tray")
        << Request([](VelkorController& ctl) { ctl.HideToTray(); }) << true << 1 << 0;
    QTest::newRow("close") << Request([](VelkorController& ctl) { ctl.Close(); }) << true << 0 << 1;
    QTest::newRow("tray exit") << Request([](VelkorController& ctl) { ctl.Exit(); }) << false << 0
                               << 1;
    QTest::newRow("option toggles") << Request([](VelkorController& ctl) {
        ctl.ToggleStartIconized();
        ctl.TogglePlaySound();
    }) << false << 0 << 0;
}

void VelkorControllerTest::savesOnHideAndCloseButNotOnExit() {
    QFETCH(Request, request);
    VelkorController ctl(m_services.clock, m_services.wake, m_services.shell, m_services.sound,
                         m_services.autostart);
    QSignalSpy hides(&ctl, &VelkorController::HideRequested);
    QSignalSpy quits(&ctl, &VelkorController::QuitRequested);
    ctl.SetAlarm(4, 0, 17, 0);
    request(ctl);
    QTEST(ReadSettings().contains("\nHour5=17\n"), "saved");
    QTEST(int(hides.count()), "hides");
    QTEST(int(quits.count()), "quits");
}

QTEST_MAIN(VelkorControllerTest)
#include "VelkorControllerTest.moc"
