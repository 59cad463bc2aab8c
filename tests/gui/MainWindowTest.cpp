/*
 * Builds the real main window over a controller wired to fake services and checks what it shows
 * after loading, how it answers keys, close requests and a termination signal, and what a start
 * button launches. Settings text goes to disk before the controller is built, then the window is
 * built on that controller, so the captions and icons checked come from the load. Tests that need
 * data in the running controller push it through ApplyTable or SetAlarm. Results are read back
 * from the widgets, the settings file and a shared event log. The last test runs the program
 * itself as a child process.
 */
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <string>
#include <vector>

#include "CVelkorDlg.h"
#include "ControllerTable.h"
#include "FakeServices.h"
#include "ModalDriver.h"
#include "ResourceMap.h"
#include "SessionGuard.h"
#include "SettingsFileText.h"
#include "VelkorController.h"
#include "WorkedExample.h"

namespace {

// Shell starts and sounds, in the order they happened.
std::vector<std::string> g_events;

// QIcon has no equality operator, so icons are compared as pixels, both sides rendered at the same
// 32 by 32 size.
QImage IconImage(const QIcon& icon) {
    return icon.pixmap(32, 32).toImage();
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startsWithDefaultsWithoutASettingsFile();
    void showsOddValuesFromTheSettingsFile();
    void timeFontHasTheCellHeightOfElevenPoints_data();
    void timeFontHasTheCellHeightOfElevenPoints();
    void escapeAndOkLeaveTheWindowOpen();
    void closeRequestSavesAndEndsTheRun();
    void quitSignalSavesAndEndsTheRun();
    void startButtonLaunchesItsGroup();
    void refusesToStartWithoutADisplay();

private:
    // Shared by the tests in this class and handed by reference to the local controller and window
    // of each one, so it has to outlive them. What a test changes here stays changed unless init
    // sets it again.
    FakeServices m_services;
};

// Runs before each test, and before each data row. Removing the settings file is what lets a test
// read an empty ReadSettings as proof that nothing was saved. Shell and sound write to one log, so
// their relative order can be checked.
void MainWindowTest::init() {
    g_events.clear();
    m_services.shell.log = &g_events;
    QFile::remove(QString::fromStdString(SettingsFilePath().string()));
    m_services.sound.log = &g_events;
    m_services.clock.Set({12, 0, 30});
}

void MainWindowTest::cleanup() {
    CloseModals();
}

void MainWindowTest::startsWithDefaultsWithoutASettingsFile() {
    VelkorController ctl(m_services.clock, m_services.wake, m_services.shell, m_services.sound,
                         m_services.autostart);
    CVelkorDlg dlg(ctl, m_services.area, m_services.opener, m_services.chooser);
    // Expected images are loaded by icon number and compared with what the buttons carry.
    const QImage emptySlot = IconImage(LoadVelkorIcon(133));
    const QImage launch = IconImage(LoadVelkorIcon(132));
    for (int g = 0; g < 5; ++g) {
        QCOMPARE(dlg.NameButton(g).text(), QStringLiteral("Program Group%1").arg(g + 1));
        QCOMPARE(dlg.TimeButton(g).text(), QStringLiteral("00:00"));
        QCOMPARE(dlg.TimeButton(g).GetNormalTextColor(), QColor(0, 0, 255));
        QCOMPARE(dlg.TimeButton(g).GetHoverTextColor(), QColor(100, 100, 255));
        QCOMPARE(IconImage(dlg.NameButton(g).GetActiveIcon()), emptySlot);
        QCOMPARE(IconImage(dlg.LaunchButton(g).GetActiveIcon()), launch);
        QCOMPARE(dlg.NameButton(g).toolTip(), QStringLiteral("Edit Program Group"));
        QCOMPARE(dlg.LaunchButton(g).toolTip(), QStringLiteral("Launch Program Group"));
        QCOMPARE(dlg.TimeButton(g).toolTip(), QStringLiteral("Set Timer"));
        QCOMPARE(dlg.TimeButton(g).font(), CVelkorDlg::TimeFont(dlg.logicalDpiX()));
    }
    QCOMPARE(dlg.focusWidget(), &dlg.NameButton(0));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Program Velkor"));
    QVERIFY(dlg.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(dlg.windowFlags() & Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
    QVERIFY(!dlg.windowIcon().isNull());
    // Set for the application, so a box opened from the tray, with no window to inherit it
    // from, carries it too.
    QVERIFY(!QApplication::windowIcon().isNull());
    // Equal cache keys mean both icons share the same data, not just that they look alike.
    QCOMPARE(QApplication::windowIcon().cacheKey(), dlg.windowIcon().cacheKey());
    QVERIFY2(ReadSettings().isEmpty(), "reading creates no file");
}

// Out-of-range values are shown as they were read, not clamped or replaced. A minute below 10 gets
// a "0" in front, so 5 gives "07:05" and -3 gives "30:0-3". Any non-zero SetAlarm turns the time
// red, here 1, 5 and -1, while 0 or a missing key leaves it blue.
void MainWindowTest::showsOddValuesFromTheSettingsFile() {
    WriteSettings(
        QByteArray("[Velkor]\n"
                   "Hour1=7\nMinute1=5\nSetAlarm1=1\nGroupIcon1=9\n"
                   "Hour2=23\nMinute2=59\nSetAlarm2=0\nGroupIcon2=70\n"
                   "Hour3=30\nMinute3=-3\nSetAlarm3=5\nGroupIcon3=20\n"
                   "Hour4=100\nMinute4=7\nGroupIcon4=-1\n"
                   "GroupName5=\nHour5=9\nMinute5=10\nSetAlarm5=-1\n"));
    VelkorController ctl(m_services.clock, m_services.wake, m_services.shell, m_services.sound,
                         m_services.autostart);
    CVelkorDlg dlg(ctl, m_services.area, m_services.opener, m_services.chooser);
    struct Row {
        QString caption;
        QColor normal, hover;
        unsigned icon;  // 0: no icon was set
    };
    const QColor red = QColor(255, 0, 0), lightRed = QColor(255, 100, 100);
    const QColor blue = QColor(0, 0, 255), lightBlue = QColor(100, 100, 255);
    // One row per group. GroupIcon values 9 and 20 lead to icons 214 and 215, values 70 and -1
    // leave the button with no icon, and group 5, which has no GroupIcon key, gets the default
    // 133.
    const Row rows[] = {{"07:05", red, lightRed, 214},
                        {"23:59", blue, lightBlue, 0},
                        {"30:0-3", red, lightRed, 215},
                        {"100:07", blue, lightBlue, 0},
                        {"09:10", red, lightRed, 133}};
    for (int g = 0; g < 5; ++g) {
        QCOMPARE(dlg.TimeButton(g).text(), rows[g].caption);
        QCOMPARE(dlg.TimeButton(g).GetNormalTextColor(), rows[g].normal);
        QCOMPARE(dlg.TimeButton(g).GetHoverTextColor(), rows[g].hover);
        if (rows[g].icon == 0) {
            QVERIFY2(dlg.NameButton(g).GetActiveIcon().isNull(), qPrintable(QString::number(g)));
        } else {
            QCOMPARE(IconImage(dlg.NameButton(g).GetActiveIcon()),
                     IconImage(LoadVelkorIcon(rows[g].icon)));
        }
    }
    // A name key that is present but empty gives an empty caption, not the default "Program
    // Group5".
    QCOMPARE(dlg.NameButton(4).text(), QString());
}

void MainWindowTest::timeFontHasTheCellHeightOfElevenPoints_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("cellHeight");
    // Eleven points at 72 points to the inch: 11 * 96 / 72 is 14.67, rounded to 15, and 11 * 120 /
    // 72 is 18.33, rounded to 18.
    QTest::newRow("96 dpi") << 96 << 15;
    QTest::newRow("120 dpi") << 120 << 18;
}

void MainWindowTest::timeFontHasTheCellHeightOfElevenPoints() {
    QFETCH(int, dpi);
    QFETCH(int, cellHeight);
    const QFont font = CVelkorDlg::TimeFont(dpi);
    QVERIFY(font.bold());
    const int height = QFontMetrics(font).height();
    // One pixel less is accepted, as fonts do not come in every exact height; a taller font fails.
    QVERIFY2(height <= cellHeight && height >= cellHeight - 1, qPrintable(QString::number(height)));
}

// A stock QDialog closes on Escape, and Enter can press its default button. Escape goes first to a
// child button, to cover a key that travels up from the focused widget, then all three keys go to
// the window itself.
void MainWindowTest::escapeAndOkLeaveTheWindowOpen() {
    VelkorController ctl(m_services.clock, m_services.wake, m_services.shell, m_services.sound,
                         m_services.autostart);
    CVelkorDlg dlg(ctl, m_services.area, m_services.opener, m_services.chooser);
    QSignalSpy ended(&ctl, &VelkorController::QuitRequested);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTest::keyClick(&dlg.NameButton(0), Qt::Key_Escape);
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(&dlg, key);
    QVERIFY(dlg.isVisible());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(ended.count(), 0);
    QVERIFY(ReadSettings().isEmpty());
}

// The saved file has to match the fixture byte for byte, so key order and line ends count as well
// as values. QuitRequested must come exactly once.
void MainWindowTest::closeRequestSavesAndEndsTheRun() {
    VelkorController ctl(m_services.clock, m_services.wake, m_services.shell, m_services.sound,
                         m_services.autostart);
    CVelkorDlg dlg(ctl, m_services.area, m_services.opener, m_services.chooser);
    GroupTable example;
    FillWorkedExample(example);
    ApplyTable(ctl, example);
    QSignalSpy ended(&ctl, &VelkorController::QuitRequested);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QVERIFY(dlg.close());
    QCOMPARE(ended.count(), 1);
    QFile expected(QStringLiteral(VELKOR_CORE_FIXTURES "/worked-example.ini"));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    QCOMPARE(ReadSettings(), expected.readAll());
    QVERIFY(!dlg.isVisible());
}

void MainWindowTest::quitSignalSavesAndEndsTheRun() {
    VelkorController ctl(m_services.clock, m_services.wake, m_services.shell, m_services.sound,
                         m_services.autostart);
    CVelkorDlg dlg(ctl, m_services.area, m_services.opener, m_services.chooser);
    // Has to exist before the signal is raised, since the default action of SIGTERM would end the
    // test process.
    SessionGuard guard(ctl);
    ctl.SetAlarm(2, 0, 21, 0);
    bool nestedEnded = false;
    QEventLoop run;  // the application's loop
    connect(&ctl, &VelkorController::QuitRequested, &run, &QEventLoop::quit);
    // The signal arrives while a nested dialog runs: both loops end, and the change is saved.
    QTimer::singleShot(0, &dlg, [&] {
        QDialog nested(&dlg);
        // Queued so that it fires inside nested.exec(), once the inner loop is running.
        QTimer::singleShot(0, &nested, [] { ::raise(SIGTERM); });
        nested.exec();
        nestedEnded = true;
    });
    QTimer::singleShot(5000, &run, &QEventLoop::quit);  // never hang the run
    run.exec();
    // The flag is set after nested.exec() returns, so it shows that the inner loop ended as well
    // as the outer one.
    QVERIFY(nestedEnded);
    // Group indexes start at 0 in code and at 1 in the file, so SetAlarm(2, ...) appears as Hour3.
    QVERIFY2(ReadSettings().contains("\nHour3=21\n"), ReadSettings().constData());
}

void MainWindowTest::startButtonLaunchesItsGroup() {
    VelkorController ctl(m_services.clock, m_services.wake, m_services.shell, m_services.sound,
                         m_services.autostart);
    CVelkorDlg dlg(ctl, m_services.area, m_services.opener, m_services.chooser);
    GroupTable t = ctl.Groups();
    // Programs sit in the first and last of the slots used here, with empty ones between. The log
    // must hold just these two, in slot order, and not the program of group 2. The argument string
    // must arrive with its quotes intact.
    t.m_strPath[GroupTable::ProgramIndex(3, 0)] = "/bin/first";
    t.m_strArguments[GroupTable::ProgramIndex(3, 0)] = "-a \"b c\"";
    t.m_strPath[GroupTable::ProgramIndex(3, 4)] = "/bin/last";
    t.m_strPath[GroupTable::ProgramIndex(2, 0)] = "/bin/other";
    ApplyTable(ctl, t);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTest::mouseClick(&dlg.LaunchButton(3), Qt::LeftButton);
    QCOMPARE(g_events,
             (std::vector<std::string>{"open /bin/first [-a \"b c\"] 4", "open /bin/last [] 4"}));
}

// Without a display Qt itself would abort while creating the application. A normal exit with code
// 1 and a single line on standard error shows that the program stops before that happens.
void MainWindowTest::refusesToStartWithoutADisplay() {
    QProcess velkor;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        env.remove(QString::fromLatin1(name));
    }
    velkor.setProcessEnvironment(env);
    velkor.start(QStringLiteral(VELKOR_BINARY), {});
    QVERIFY(velkor.waitForFinished(10000));
    QCOMPARE(velkor.exitStatus(), QProcess::NormalExit);
    QCOMPARE(velkor.exitCode(), 1);
    const QByteArray err = velkor.readAllStandardError();
    QCOMPARE(err.count('\n'), 1);
    QVERIFY2(err.startsWith("velkor: no graphical session"), err.constData());
    QVERIFY(ReadSettings().isEmpty());
}

// The moc include after it is needed because the Q_OBJECT class is declared in this source file
// and not in a header.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
