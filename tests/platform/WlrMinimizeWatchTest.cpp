#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "CVelkorDlg.h"
#include "ChildPids.h"
#include "LiveWindowRig.h"
#include "OpenSockets.h"
#include "WlrMinimizeWatch.h"
#include "WlrToplevelList.h"

// "Launch minimized" on a wlroots compositor that minimises (labwc), which the end-to-end
// check e2e_wlroots_minimize starts. Velkor's window runs on Qt's Wayland platform; the
// window states are read through the compositor's foreign toplevel list on a connection of
// the test's own. The programs are the test window, whose app_id is its file name.
class WlrMinimizeWatchTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void groupMarkedMinimizedStartsMinimizedWithTheFocusKept();
    void onlyWindowsOfTheStartAreMinimized();

private:
    // The window titled `title`, once the compositor has said all about it.
    const WlrToplevelList::Toplevel* Window(const QString& title);
    bool IsMinimized(const QString& title);
    bool IsShown(const QString& title);

    std::unique_ptr<WlrToplevelList> m_windows;
};

namespace {

// The check runs this as another user, with a copy of the test window it can reach.
QString TestWindow() {
    return qEnvironmentVariable("VELKOR_TEST_WINDOW", QStringLiteral(VELKOR_TEST_WINDOW));
}

}  // namespace

void WlrMinimizeWatchTest::init() {
    // Run elsewhere, it fails rather than passing with nothing seen.
    QVERIFY2(!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"),
             "needs a wlroots compositor; e2e_wlroots_minimize runs this under labwc");
    m_windows = std::make_unique<WlrToplevelList>();
    QVERIFY2(m_windows->IsAvailable(), "the compositor offers no foreign toplevel list");
}

void WlrMinimizeWatchTest::cleanup() {
    m_windows.reset();
    // The programs the groups started are children of ours, also after a failed case.
    for (const qint64 pid : ChildPids()) {
        ::kill(static_cast<pid_t>(pid), SIGTERM);
        ::waitpid(static_cast<pid_t>(pid), nullptr, 0);
    }
}

const WlrToplevelList::Toplevel* WlrMinimizeWatchTest::Window(const QString& title) {
    return m_windows->Refresh() ? m_windows->Find(title) : nullptr;
}

bool WlrMinimizeWatchTest::IsMinimized(const QString& title) {
    const WlrToplevelList::Toplevel* window = Window(title);
    return window != nullptr && window->minimized;
}

bool WlrMinimizeWatchTest::IsShown(const QString& title) {
    const WlrToplevelList::Toplevel* window = Window(title);
    return window != nullptr && !window->minimized;
}

void WlrMinimizeWatchTest::groupMarkedMinimizedStartsMinimizedWithTheFocusKept() {
    const QString fixture = TestWindow();
    // The real shell and the session's watch start and minimise the windows.
    LiveWindowRig rig(fixture);
    CVelkorDlg& dlg = rig.dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    const QString velkor = dlg.windowTitle();
    QTRY_VERIFY_WITH_TIMEOUT(Window(velkor) != nullptr, 20000);
    const int sockets = OpenSockets();

    // A group without the mark opens no connection and its window stays shown.
    QTest::mouseClick(&dlg.LaunchButton(1), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(IsShown(QStringLiteral("plain-window")), 20000);
    QCOMPARE(OpenSockets(), sockets);

    // labwc gives each new window the focus; Velkor's window has it back, as after a click.
    m_windows->Activate(*Window(velkor));
    QTRY_COMPARE_WITH_TIMEOUT((m_windows->Refresh(), m_windows->Activated()), velkor, 10000);
    QTest::mouseClick(&dlg.LaunchButton(0), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(IsMinimized(QStringLiteral("mini-window")), 20000);
    // The shown window of the same program was there before the start: it is not the start's.
    QVERIFY(IsShown(QStringLiteral("plain-window")));
    QTRY_COMPARE_WITH_TIMEOUT((m_windows->Refresh(), m_windows->Activated()), velkor, 10000);

    // A window the user restores stays: the watch, still running, minimises the next
    // program's window after it has seen the restore.
    m_windows->Restore(*Window(QStringLiteral("mini-window")));
    QTRY_VERIFY(IsShown(QStringLiteral("mini-window")));
    m_windows->Activate(*Window(velkor));
    QTRY_COMPARE_WITH_TIMEOUT((m_windows->Refresh(), m_windows->Activated()), velkor, 10000);
    QTest::mouseClick(&dlg.LaunchButton(2), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(IsMinimized(QStringLiteral("later-window")), 20000);
    QVERIFY(IsShown(QStringLiteral("mini-window")));
    QVERIFY(IsShown(QStringLiteral("plain-window")));
    QTRY_COMPARE_WITH_TIMEOUT((m_windows->Refresh(), m_windows->Activated()), velkor, 10000);
    // Once the starts have run out, the watch's connection is closed.
    QTRY_COMPARE_WITH_TIMEOUT(OpenSockets(), sockets, 20000);
}

// The watch alone, with a short period: a window of the same program that was open before
// the start, and one of another name, stay shown; the started program's is minimised.
void WlrMinimizeWatchTest::onlyWindowsOfTheStartAreMinimized() {
    const QString fixture = TestWindow();
    QProcess early;
    early.start(fixture, {QStringLiteral("early-window")});
    QVERIFY(early.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(IsShown(QStringLiteral("early-window")), 20000);

    const int sockets = OpenSockets();
    WlrMinimizeWatch watch(std::chrono::seconds(3));
    QVERIFY(watch.Listen());
    QCOMPARE(OpenSockets(), sockets + 1);
    QProcess started;
    QProcess other;
    started.start(fixture, {QStringLiteral("started-window")});
    QVERIFY(started.waitForStarted());
    QVERIFY(watch.Watch(started.processId(), {QFileInfo(fixture).fileName()}));
    // A copy under another name, as another program would be.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString copy = dir.filePath(QStringLiteral("velkor-other"));
    QVERIFY(QFile::copy(fixture, copy));
    other.start(copy, {QStringLiteral("other-window")});
    QVERIFY(other.waitForStarted());

    QTRY_VERIFY_WITH_TIMEOUT(IsMinimized(QStringLiteral("started-window")), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(Window(QStringLiteral("other-window")) != nullptr, 20000);
    QVERIFY(IsShown(QStringLiteral("other-window")));
    QVERIFY(IsShown(QStringLiteral("early-window")));
    // Once the start has run out, the connection is closed.
    QTRY_COMPARE_WITH_TIMEOUT(OpenSockets(), sockets, 10000);
    for (QProcess* program : {&early, &started, &other}) {
        program->terminate();
        QVERIFY(program->waitForFinished());
    }
}

QTEST_MAIN(WlrMinimizeWatchTest)
#include "WlrMinimizeWatchTest.moc"
