#include <sys/mount.h>
#include <unistd.h>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "FakeTimerFd.h"
#include "KernelTimerFd.h"
#include "LocalTime.h"
#include "SleepWatch.h"
#include "TimeZoneWatch.h"
#include "WallClockTimer.h"

namespace {

// The warnings logged while it lives, one line each.
class WarningLog {
public:
    WarningLog() : m_previous(qInstallMessageHandler(&WarningLog::Handle)) { s_lines.clear(); }
    ~WarningLog() { qInstallMessageHandler(m_previous); }
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;
    static const QStringList& Lines() { return s_lines; }

private:
    static void Handle(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg)
            s_lines << text;
    }
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

// Aims the timer `ahead` of now and waits for it: whether it fired, at the instant or after
// it, and is no longer aimed.
bool FiresOnTime(WallClockTimer& timer, std::chrono::milliseconds ahead) {
    using std::chrono::system_clock;
    WallInstant firedAt;
    const QMetaObject::Connection fired =
        QObject::connect(&timer, &WallClockTimer::Fired, [&] { firedAt = system_clock::now(); });
    const WallInstant at = system_clock::now() + ahead;
    timer.Aim(at);
    const bool aimed = timer.IsAimed();
    const bool came = QTest::qWaitFor([&] { return firedAt != WallInstant{}; });
    QObject::disconnect(fired);
    return aimed && came && firedAt >= at && !timer.IsAimed();
}

}  // namespace

// What wakes the alarm clock: the wall-clock timer, the time-zone watch and the resume watch.
class WallClockTimerTest : public QObject {
    Q_OBJECT

private slots:
    void firesAtTheInstantNeverBefore();
    void disarmedOrReaimedItKeepsQuiet();
    void aClockSetReachesWhoAimedIt();
    void aTimerThatCannotBeHadFallsBackToACoarseOne_data();
    void aTimerThatCannotBeHadFallsBackToACoarseOne();
    void zoneWatchSeesTheZoneFileReplacedOrRewritten();
    void zoneWatchPutsTheNewZoneInForce();
    void sleepWatchTellsTheResumeOnly();
};

void WallClockTimerTest::firesAtTheInstantNeverBefore() {
    using namespace std::chrono_literals;
    KernelTimerFd calls;
    WallClockTimer timer(calls);
    QVERIFY(FiresOnTime(timer, 80ms));
    // An instant that has passed, as after a resume: at once.
    QVERIFY(FiresOnTime(timer, -1h));
}

void WallClockTimerTest::disarmedOrReaimedItKeepsQuiet() {
    using namespace std::chrono_literals;
    KernelTimerFd calls;
    WallClockTimer timer(calls);
    QSignalSpy fired(&timer, &WallClockTimer::Fired);
    timer.Aim(std::chrono::system_clock::now() + 30ms);
    timer.Disarm();
    timer.Aim(std::chrono::system_clock::now() + 40ms);
    timer.Aim(std::chrono::system_clock::now() + 1h);  // the last aim counts
    timer.Aim(WallInstant::max());                     // nothing due
    QVERIFY(!timer.IsAimed());
    QTest::qWait(150);
    QCOMPARE(fired.count(), 0);
}

// No test may set the machine's clock: the kernel's side of a clock set is played by the
// stand-in, whose timer then reads ECANCELED.
void WallClockTimerTest::aClockSetReachesWhoAimedIt() {
    using namespace std::chrono;
    FakeTimerFd calls;
    WallClockTimer timer(calls);
    QSignalSpy fired(&timer, &WallClockTimer::Fired);
    const WallInstant at = system_clock::now() + hours(1);
    timer.Aim(at);
    QCOMPARE(calls.aims.size(), std::size_t{1});
    // Without the cancel flag the kernel would keep a clock set to itself.
    QCOMPARE(calls.aims[0].flags, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET);
    QCOMPARE(calls.aims[0].value.it_value.tv_sec, system_clock::to_time_t(floor<seconds>(at)));
    // Woken with nothing to read (another reader was first): still waiting.
    calls.Wake(EAGAIN);
    QTRY_COMPARE(calls.reads, 1);
    QCOMPARE(fired.count(), 0);
    QVERIFY(timer.IsAimed());
    calls.Wake(ECANCELED);
    QTRY_COMPARE(fired.count(), 1);
    QVERIFY(!timer.IsAimed());
}

void WallClockTimerTest::aTimerThatCannotBeHadFallsBackToACoarseOne_data() {
    QTest::addColumn<int>("createError");
    QTest::addColumn<int>("setTimeError");
    QTest::newRow("cannot be made") << EMFILE << 0;
    QTest::newRow("cannot be aimed") << 0 << EINVAL;
}

// The alarms still fire, at their instant and never before, and stderr hears of it once.
void WallClockTimerTest::aTimerThatCannotBeHadFallsBackToACoarseOne() {
    using namespace std::chrono_literals;
    QFETCH(int, createError);
    QFETCH(int, setTimeError);
    FakeTimerFd calls;
    calls.createError = createError;
    calls.setTimeError = setTimeError;
    const WarningLog warnings;
    WallClockTimer timer(calls);
    for (int round = 0; round < 2; ++round)
        QVERIFY(FiresOnTime(timer, 80ms));
    QCOMPARE(warnings.Lines().size(), 1);
    QVERIFY2(warnings.Lines()[0].contains(u"coarse timer"), qPrintable(warnings.Lines()[0]));
    // Disarmed, it stays quiet.
    QSignalSpy fired(&timer, &WallClockTimer::Fired);
    timer.Aim(std::chrono::system_clock::now() + 30ms);
    timer.Disarm();
    QVERIFY(!timer.IsAimed());
    QTest::qWait(100);
    QCOMPARE(fired.count(), 0);
}

void WallClockTimerTest::zoneWatchSeesTheZoneFileReplacedOrRewritten() {
    QTemporaryDir etc;
    const QString zone = etc.filePath(QStringLiteral("localtime"));
    QVERIFY(QFile::link(QStringLiteral("/usr/share/zoneinfo/Europe/Berlin"), zone));
    TimeZoneWatch watch(zone);
    QSignalSpy changed(&watch, &TimeZoneWatch::Changed);
    // Another file of the folder is no change of zone.
    QFile other(etc.filePath(QStringLiteral("hostname")));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("velkor\n");
    other.close();
    QTest::qWait(200);
    QCOMPARE(changed.count(), 0);
    // As timedatectl does it: a new link renamed over the old one.
    const QString fresh = etc.filePath(QStringLiteral(".localtime.new"));
    QVERIFY(QFile::link(QStringLiteral("/usr/share/zoneinfo/Europe/London"), fresh));
    QVERIFY(::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(zone).constData()) ==
            0);
    QTRY_COMPARE(changed.count(), 1);
    // A plain file rewritten in place, as some systems keep it.
    QVERIFY(QFile::remove(zone));
    QVERIFY(QFile::copy(QStringLiteral("/usr/share/zoneinfo/Europe/Paris"), zone));
    QTRY_VERIFY(changed.count() >= 2);
    const int before = changed.count();
    QTest::qWait(100);
    QFile file(zone);
    QVERIFY(file.open(QIODevice::Append));
    file.write("\n");
    file.close();
    QTRY_VERIFY(changed.count() > before);
}

namespace {

constexpr char kZoneNamespace[] = "VELKOR_ZONE_NAMESPACE";

// Runs the zone test again under `unshare OPTIONS`; its exit code (-1 when it did not
// end normally), with what it printed in OUTPUT.
int RunInNamespace(const QStringList& options, QByteArray* output) {
    QProcess inside;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kZoneNamespace), QStringLiteral("1"));
    env.remove(QStringLiteral("TZ"));
    inside.setProcessEnvironment(env);
    inside.setProcessChannelMode(QProcess::MergedChannels);
    inside.start(QStringLiteral("unshare"),
                 options + QStringList{QCoreApplication::applicationFilePath(),
                                       QStringLiteral("zoneWatchPutsTheNewZoneInForce")});
    if (!inside.waitForStarted()) {
        *output = "unshare is missing (package util-linux)";
        return -1;
    }
    if (!inside.waitForFinished(30000)) {
        inside.kill();  // the one we started
        inside.waitForFinished();
        *output = "the test in its own namespace did not end";
        return -1;
    }
    *output = inside.readAll();
    return inside.exitStatus() == QProcess::NormalExit ? inside.exitCode() : -1;
}

}  // namespace

// The system's zone file itself, in a user and mount namespace of the test's own: Berlin's
// zone bind-mounted over /etc/localtime, then rewritten in place with New York's as an
// upgrade of the zone data does, as the first change the watch sees. Whoever hears Changed
// must find the new zone in force at once: the C library reads the file again only when told.
void WallClockTimerTest::zoneWatchPutsTheNewZoneInForce() {
    if (!qEnvironmentVariableIsSet(kZoneNamespace)) {
        QByteArray output;
        int code = RunInNamespace({QStringLiteral("-rm")}, &output);
        // A chroot refuses a user namespace. The release roots are one, and every mount in
        // them is private, so root makes a mount namespace alone there.
        if (code != 0 && ::geteuid() == 0 && qEnvironmentVariableIsSet("VELKOR_RELEASE_ROOT"))
            code = RunInNamespace({QStringLiteral("-m"), QStringLiteral("--propagation"),
                                   QStringLiteral("unchanged")},
                                  &output);
        // Where namespaces are not permitted, unshare's own message says so.
        QVERIFY2(code == 0, output.constData());
        return;
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString zone = dir.filePath(QStringLiteral("localtime"));
    QVERIFY(QFile::copy(QStringLiteral("/usr/share/zoneinfo/Europe/Berlin"), zone));
    QVERIFY(QFile::setPermissions(zone, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    const QByteArray zoneFile = QFile::encodeName(zone);
    QVERIFY2(::mount(zoneFile.constData(), "/etc/localtime", nullptr, MS_BIND, nullptr) == 0,
             std::strerror(errno));
    ::tzset();  // as a program started in Berlin
    std::tm utc{};
    utc.tm_year = 2026 - 1900;
    utc.tm_mon = 5;
    utc.tm_mday = 15;
    utc.tm_hour = 5;
    utc.tm_min = 30;
    const WallInstant summer = std::chrono::system_clock::from_time_t(timegm(&utc));
    QCOMPARE(LocalTimeAt(summer).hour, 7);

    TimeZoneWatch watch;
    int hourAtChange = -1;
    connect(&watch, &TimeZoneWatch::Changed, this,
            [&] { hourAtChange = LocalTimeAt(summer).hour; });
    QFile newYork(QStringLiteral("/usr/share/zoneinfo/America/New_York"));
    QVERIFY(newYork.open(QIODevice::ReadOnly));
    QFile rewrite(zone);
    QVERIFY(rewrite.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(rewrite.write(newYork.readAll()) > 0);
    rewrite.close();
    // The C library knows a file by its whole-second time: a rewrite in the second it was
    // first read would look unchanged to it, which an upgrade never is.
    QVERIFY(rewrite.open(QIODevice::ReadWrite));
    QVERIFY(rewrite.setFileTime(QDateTime::currentDateTimeUtc().addSecs(60),
                                QFileDevice::FileModificationTime));
    rewrite.close();
    QTRY_VERIFY(hourAtChange != -1);
    QCOMPARE(hourAtChange, 1);  // 07:30 in Berlin is 01:30 in New York
    ::umount("/etc/localtime");
}

// logind on a private bus that stands in for the system bus: it goes to sleep and wakes up.
void WallClockTimerTest::sleepWatchTellsTheResumeOnly() {
    QProcess bus;
    bus.start(QStringLiteral("dbus-daemon"),
              {QStringLiteral("--session"), QStringLiteral("--nofork"),
               QStringLiteral("--print-address=1")});
    QVERIFY2(bus.waitForStarted(), "dbus-daemon is missing (package dbus-daemon)");
    QVERIFY(bus.waitForReadyRead(5000));
    const QString address = QString::fromUtf8(bus.readLine()).trimmed();
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", address.toUtf8());
    {
        QDBusConnection logind = QDBusConnection::connectToBus(address, QStringLiteral("logind"));
        QVERIFY(logind.registerService(QStringLiteral("org.freedesktop.login1")));
        SleepWatch watch;
        QSignalSpy resumed(&watch, &SleepWatch::Resumed);
        const auto prepareForSleep = [&](bool starting) {
            QDBusMessage signal =
                QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                           QStringLiteral("org.freedesktop.login1.Manager"),
                                           QStringLiteral("PrepareForSleep"));
            signal << starting;
            QVERIFY(logind.send(signal));
        };
        prepareForSleep(true);
        QTest::qWait(200);
        QCOMPARE(resumed.count(), 0);
        prepareForSleep(false);
        QTRY_COMPARE(resumed.count(), 1);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("logind"));
    bus.kill();  // our own daemon, by its process
    bus.waitForFinished();
}

QTEST_GUILESS_MAIN(WallClockTimerTest)
#include "WallClockTimerTest.moc"
