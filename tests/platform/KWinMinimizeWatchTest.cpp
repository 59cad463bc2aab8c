#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "CVelkorDlg.h"
#include "KWinMinimizeWatch.h"
#include "LiveWindowRig.h"
#include "OpenSockets.h"
#include "PlasmaWindowList.h"

// "Launch minimized" on KDE Plasma's Wayland, against a real KWin that the end-to-end check
// e2e_kwin_minimize starts. Velkor's window runs on Qt's Wayland platform; the window states
// are read through KWin's window management protocol on a connection of the test's own.
class KWinMinimizeWatchTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void groupMarkedMinimizedStartsMinimized();
    void windowMappedBeforeTheWatchIsMinimized();
    void protocolFollowsTheDesktopEntry();

private:
    // The window titled `title`, once KWin has said all about it; its process is ended in
    // cleanup().
    const PlasmaWindowList::Window* Window(const QString& title);
    bool IsMinimized(const QString& title);

    std::unique_ptr<PlasmaWindowList> m_windows;
    std::vector<qint64> m_pids;
};

void KWinMinimizeWatchTest::init() {
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        QSKIP("needs KDE Plasma's Wayland session; e2e_kwin_minimize runs this under KWin");
    m_windows = std::make_unique<PlasmaWindowList>();
}

void KWinMinimizeWatchTest::cleanup() {
    for (const qint64 pid : m_pids)
        ::kill(static_cast<pid_t>(pid), SIGTERM);
    m_pids.clear();
    m_windows.reset();
}

const PlasmaWindowList::Window* KWinMinimizeWatchTest::Window(const QString& title) {
    if (!m_windows->Refresh())
        return nullptr;
    const PlasmaWindowList::Window* window = m_windows->Find(title);
    if (window != nullptr && window->pid != ::getpid() &&
        std::find(m_pids.begin(), m_pids.end(), window->pid) == m_pids.end())
        m_pids.push_back(window->pid);
    return window;
}

bool KWinMinimizeWatchTest::IsMinimized(const QString& title) {
    const PlasmaWindowList::Window* window = Window(title);
    return window != nullptr && window->IsMinimized();
}

void KWinMinimizeWatchTest::groupMarkedMinimizedStartsMinimized() {
    if (!m_windows->IsAvailable())
        QSKIP("KWin does not offer its window management protocol here");
    const QString fixture = QStringLiteral(VELKOR_TEST_WINDOW);
    // A window of a process the started program starts in turn counts as the program's.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString launcher = dir.filePath(QStringLiteral("launcher"));
    {
        QFile file(launcher);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            QStringLiteral("#!/bin/sh\n\"%1\" child-window &\nwait\n").arg(fixture).toUtf8());
        file.close();
        QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));
    }

    // The real shell starts the windows KWin is to minimise.
    LiveWindowRig rig(fixture, launcher);
    CVelkorDlg& dlg = rig.dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    const int sockets = OpenSockets();

    // A group without the mark opens no connection and its window stays shown.
    QTest::mouseClick(&dlg.LaunchButton(1), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(Window(QStringLiteral("plain-window")) != nullptr, 20000);
    QCOMPARE(OpenSockets(), sockets);

    QTest::mouseClick(&dlg.LaunchButton(0), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(IsMinimized(QStringLiteral("mini-window")), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(IsMinimized(QStringLiteral("child-window")), 20000);
    // The watch judged the shown window, already there, before the minimised ones: had it
    // taken it for the group's, KWin would have minimised it first.
    QVERIFY(!Window(QStringLiteral("plain-window"))->IsMinimized());

    // A window the user restores stays: the watch, still running, minimises the next
    // program's window after it has seen the restore.
    m_windows->SetMinimized(*Window(QStringLiteral("mini-window")), false);
    QTRY_VERIFY(!IsMinimized(QStringLiteral("mini-window")));
    QTest::mouseClick(&dlg.LaunchButton(2), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(IsMinimized(QStringLiteral("later-window")), 20000);
    QVERIFY(!IsMinimized(QStringLiteral("mini-window")));
    QVERIFY(!IsMinimized(QStringLiteral("plain-window")));
}

void KWinMinimizeWatchTest::windowMappedBeforeTheWatchIsMinimized() {
    if (!m_windows->IsAvailable())
        QSKIP("KWin does not offer its window management protocol here");
    QProcess program;
    program.start(QStringLiteral(VELKOR_TEST_WINDOW), {QStringLiteral("early-window")});
    QVERIFY(program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(Window(QStringLiteral("early-window")) != nullptr, 20000);
    QVERIFY(!IsMinimized(QStringLiteral("early-window")));

    const int sockets = OpenSockets();
    KWinMinimizeWatch watch(std::chrono::seconds(2));
    QVERIFY(watch.Watch(program.processId(), {}));
    QCOMPARE(OpenSockets(), sockets + 1);
    QTRY_VERIFY_WITH_TIMEOUT(IsMinimized(QStringLiteral("early-window")), 20000);
    // Once the start has run out, the connection is closed.
    QTRY_COMPARE_WITH_TIMEOUT(OpenSockets(), sockets, 10000);
    program.terminate();
    QVERIFY(program.waitForFinished());
}

void KWinMinimizeWatchTest::protocolFollowsTheDesktopEntry() {
    const QByteArray expected = qgetenv("VELKOR_EXPECT_PROTOCOL");
    if (expected.isEmpty())
        QSKIP("e2e_kwin_minimize runs this with and without a desktop entry");
    // Where KWin refuses the protocol, the watch is quietly not there.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    KWinMinimizeWatch watch;
    QCOMPARE(watch.Watch(::getpid(), {}), expected == "1");
}

QTEST_MAIN(KWinMinimizeWatchTest)
#include "KWinMinimizeWatchTest.moc"
