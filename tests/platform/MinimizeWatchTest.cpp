#include <unistd.h>

#include <xcb/xcb.h>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "DesktopShellOpen.h"
#include "SessionMinimizeWatch.h"
#include "ShellOpenRig.h"
#include "X11MinimizeWatch.h"

// Without an X server (here the offscreen platform and no DISPLAY, as on a Wayland desktop
// without Xwayland) a minimised start must still start the program, asking it not to take
// the focus. With one (run by an end-to-end check, once with Qt on X11 and once with Qt
// offscreen, as on a Wayland desktop with Xwayland) the watch minimises a program's window
// however early it appears, and leaves Velkor's own windows alone, though they carry the
// watched pid.
class MinimizeWatchTest : public QObject {
    Q_OBJECT

private slots:
    void noWatchWithoutDisplay();
    void minimisedStartStillStartsWithoutDisplay();
    void ownWindowsAreLeftAlone();
    void windowMappedBeforeTheWatchIsMinimized();
    void windowMappedBeforeTheEventLoopRunsIsMinimized();
};

namespace {

std::uint32_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const std::uint32_t atom = reply != nullptr ? reply->atom : 0;
    std::free(reply);
    return atom;
}

// The first 32-bit value of a window's property, or -1 where it has none.
qint64 Cardinal(xcb_connection_t* c, std::uint32_t window, std::uint32_t property) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, XCB_ATOM_ANY, 0, 1), nullptr);
    qint64 value = -1;
    if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        value = *static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return value;
}

// A test program's window as the window manager manages it, on a connection of the test's.
class ProgramWindow {
public:
    ProgramWindow() : m_c(xcb_connect(nullptr, nullptr)) {
        m_pid = Atom(m_c, "_NET_WM_PID");
        m_state = Atom(m_c, "WM_STATE");
    }
    ~ProgramWindow() { xcb_disconnect(m_c); }
    ProgramWindow(const ProgramWindow&) = delete;
    ProgramWindow& operator=(const ProgramWindow&) = delete;

    // The ICCCM state (1 normal, 3 iconic) of process `pid`'s window, -1 while it has none.
    qint64 State(qint64 pid) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        return State(screen->root, pid);
    }

private:
    std::vector<std::uint32_t> Children(std::uint32_t window) {
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(m_c, xcb_query_tree(m_c, window), nullptr);
        std::vector<std::uint32_t> children;
        if (tree != nullptr) {
            const std::uint32_t* first = xcb_query_tree_children(tree);
            children.assign(first, first + xcb_query_tree_children_length(tree));
        }
        std::free(tree);
        return children;
    }

    qint64 State(std::uint32_t parent, qint64 pid) {
        for (const std::uint32_t window : Children(parent)) {
            const qint64 state = Cardinal(m_c, window, m_state);
            if (state >= 0 && Cardinal(m_c, window, m_pid) == pid)
                return state;
            if (const qint64 inside = State(window, pid); inside >= 0)
                return inside;
        }
        return -1;
    }

    xcb_connection_t* m_c;
    std::uint32_t m_pid = 0;
    std::uint32_t m_state = 0;
};

constexpr qint64 kNormal = 1;
constexpr qint64 kIconic = 3;

// A plain X11 window of a program of its own, whatever platform the test runs on.
void StartProgram(QProcess& program, const QString& title) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VELKOR_TEST_WINDOW), {title});
}

void EndProgram(QProcess& program) {
    program.terminate();
    program.waitForFinished();
}

}  // namespace

void MinimizeWatchTest::noWatchWithoutDisplay() {
    const QByteArray display = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    X11MinimizeWatch watch;
    const bool listened = watch.Listen();
    const bool watched = watch.Watch(::getpid(), {});
    qputenv("DISPLAY", display);
    QVERIFY(!listened);
    QVERIFY(!watched);
}

void MinimizeWatchTest::minimisedStartStillStartsWithoutDisplay() {
    if (QGuiApplication::platformName() == u"xcb")
        QSKIP("an X11 session");
    const QByteArray display = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    const auto restore = qScopeGuard([&] {
        if (!display.isEmpty())
            qputenv("DISPLAY", display);
    });
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString record = dir.filePath(QStringLiteral("records.txt"));
    qputenv("VELKOR_RECORD_FILE", QFile::encodeName(record));
    qputenv("XDG_ACTIVATION_TOKEN", "velkor-own-token");

    SessionMinimizeWatch watch;
    ShellOpenRig rig(watch);
    DesktopShellOpen& shell = rig.shell;
    QVERIFY(shell.Open(VELKOR_RECORDER, "one \"two three\"", "", SW_SHOWMINNOACTIVE));
    QString line;
    const auto read = [&] {
        QFile file(record);
        line = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : "";
        return !line.isEmpty();
    };
    QTRY_VERIFY_WITH_TIMEOUT(read(), 10000);
    // Velkor's own activation token is not handed on: it would let the program take the focus.
    QVERIFY2(line.contains(QStringLiteral("[one] [two three] id=velkor-")), qPrintable(line));
    QVERIFY2(line.endsWith(QStringLiteral("_TIME0")), qPrintable(line));
}

void MinimizeWatchTest::ownWindowsAreLeftAlone() {
    if (qEnvironmentVariableIsEmpty("DISPLAY") || QGuiApplication::platformName() != u"xcb")
        QSKIP("needs Qt on X11");
    X11MinimizeWatch watch;
    QVERIFY(watch.Watch(::getpid(), {}));
    QWidget window;
    window.setWindowTitle(QStringLiteral("own window"));
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Long enough for the watch to see the window appear and act on it, were it to.
    QTest::qWait(1500);
    QVERIFY(!(window.windowState() & Qt::WindowMinimized));
}

void MinimizeWatchTest::windowMappedBeforeTheWatchIsMinimized() {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server");
    ProgramWindow windows;
    QProcess program;
    StartProgram(program, QStringLiteral("early-window"));
    QVERIFY(program.waitForStarted());
    const auto end = qScopeGuard([&] { EndProgram(program); });
    QTRY_COMPARE_WITH_TIMEOUT(windows.State(program.processId()), kNormal, 20000);

    X11MinimizeWatch watch(std::chrono::seconds(2));
    QVERIFY(watch.Watch(program.processId(), {}));
    QTRY_COMPARE_WITH_TIMEOUT(windows.State(program.processId()), kIconic, 10000);
}

void MinimizeWatchTest::windowMappedBeforeTheEventLoopRunsIsMinimized() {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server");
    // The watch listens first; the window appears while Velkor is busy, before it has read a
    // single event, and is minimised once the events are read.
    X11MinimizeWatch watch(std::chrono::seconds(5));
    QVERIFY(watch.Listen());
    ProgramWindow windows;
    QProcess program;
    StartProgram(program, QStringLiteral("quick-window"));
    QVERIFY(program.waitForStarted());
    const auto end = qScopeGuard([&] { EndProgram(program); });
    for (int i = 0; i < 200 && windows.State(program.processId()) != kNormal; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    QCOMPARE(windows.State(program.processId()), kNormal);
    QVERIFY(watch.Watch(program.processId(), {}));
    QTRY_COMPARE_WITH_TIMEOUT(windows.State(program.processId()), kIconic, 10000);
}

QTEST_MAIN(MinimizeWatchTest)
#include "MinimizeWatchTest.moc"
