#include <unistd.h>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include "DesktopShellOpen.h"
#include "X11MinimizeWatch.h"

// Outside X11 (here the offscreen platform, as on Wayland) a minimised start must still start
// the program, asking it not to take the focus.
class MinimizeWatchTest : public QObject {
    Q_OBJECT

private slots:
    void noWatchOutsideX11();
    void minimisedStartStillStartsOutsideX11();
};

void MinimizeWatchTest::noWatchOutsideX11() {
    QVERIFY(QGuiApplication::platformName() != u"xcb");
    X11MinimizeWatch watch;
    QVERIFY(!watch.Watch(::getpid()));
    QVERIFY(!watch.Watch(0));
}

void MinimizeWatchTest::minimisedStartStillStartsOutsideX11() {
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

QTEST_MAIN(MinimizeWatchTest)
#include "MinimizeWatchTest.moc"
