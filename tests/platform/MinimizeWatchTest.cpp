#include <unistd.h>

#include <xcb/xcb.h>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <cstdlib>

#include "DesktopShellOpen.h"
#include "X11MinimizeWatch.h"

// Outside X11 (here the offscreen platform, as on Wayland) a minimised start must still start
// the program, asking it not to take the focus. Under X11 (run by an end-to-end check) the
// watch must leave Velkor's own windows alone, though they carry the watched pid.
class MinimizeWatchTest : public QObject {
    Q_OBJECT

private slots:
    void noWatchOutsideX11();
    void minimisedStartStillStartsOutsideX11();
    void ownWindowsAreLeftAlone();
};

namespace {

std::uint32_t EventMask(xcb_connection_t* c, std::uint32_t window) {
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const std::uint32_t mask = reply != nullptr ? reply->your_event_mask : 0;
    std::free(reply);
    return mask;
}

}  // namespace

void MinimizeWatchTest::noWatchOutsideX11() {
    if (QGuiApplication::platformName() == u"xcb")
        QSKIP("an X11 session");
    X11MinimizeWatch watch;
    QVERIFY(!watch.Watch(::getpid()));
    QVERIFY(!watch.Watch(0));
}

void MinimizeWatchTest::minimisedStartStillStartsOutsideX11() {
    if (QGuiApplication::platformName() == u"xcb")
        QSKIP("an X11 session");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString record = dir.filePath(QStringLiteral("records.txt"));
    qputenv("VELKOR_RECORD_FILE", QFile::encodeName(record));
    qputenv("XDG_ACTIVATION_TOKEN", "velkor-own-token");

    DesktopShellOpen shell;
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
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr)
        QSKIP("needs an X11 session");
    X11MinimizeWatch watch;
    QVERIFY(watch.Watch(::getpid()));
    QWidget window;
    window.setWindowTitle(QStringLiteral("own window"));
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto id = static_cast<std::uint32_t>(window.winId());
    const std::uint32_t mask = EventMask(x11->connection(), id);
    QVERIFY(mask & XCB_EVENT_MASK_EXPOSURE);
    // Long enough for the watch to see the window appear and act on it, were it to.
    QTest::qWait(1500);
    QCOMPARE(EventMask(x11->connection(), id), mask);
    QVERIFY(!(window.windowState() & Qt::WindowMinimized));
}

QTEST_MAIN(MinimizeWatchTest)
#include "MinimizeWatchTest.moc"
