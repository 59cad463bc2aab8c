#include <sys/wait.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "ChildWatch.h"
#include "DetachedSpawn.h"
#include "ScopedStarts.h"
#include "StderrCapture.h"
#include "SystemdScopes.h"

namespace {

// The check runs copies kept in a folder of the user's (the build's may be closed to them).
const QString kGate = qEnvironmentVariable("VELKOR_EXEC_GATE", QStringLiteral(VELKOR_EXEC_GATE));
const QString kRecorder = qEnvironmentVariable("VELKOR_RECORDER", QStringLiteral(VELKOR_RECORDER));

QByteArray Cgroups(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/cgroup").arg(pid));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The unit each hierarchy places `pid` in (the last part of its cgroup path), one per line
// that names one: the named systemd hierarchy and the unified one must agree.
QStringList Units(qint64 pid) {
    QStringList units;
    for (const QByteArray& line : Cgroups(pid).split('\n')) {
        if (line.startsWith("0::") || line.contains(":name=systemd:"))
            units << QString::fromUtf8(line.mid(line.lastIndexOf('/') + 1));
    }
    return units;
}

// Asks for the scopes it is told to, but for a process that has ended.
class GonePid final : public ProgramScopes {
public:
    GonePid(ProgramScopes& real, qint64 gone) : m_real(real), m_gone(gone) {}
    QString Unavailable() const override { return m_real.Unavailable(); }
    void Request(qint64 /*pid*/, const QString& unit, const QString& description,
                 Done done) override {
        m_real.Request(m_gone, unit, description, std::move(done));
    }

private:
    ProgramScopes& m_real;
    qint64 m_gone;
};

}  // namespace

// Against a real user manager (systemd --user) on the session bus: e2e_systemd_scopes runs this
// inside the manager's tree, and `refusedOutsideTheTree` alone outside it.
class SystemdScopesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void aScopeOfItsOwn();
    void goneProcessStartsAllTheSame();
    void takenNameStartsAllTheSame();
    void refusedOutsideTheTree();

private:
    QStringList Records();
    qint64 GonePidNow();

    QTemporaryDir m_dir;
    QString m_records;
    ChildWatch m_children;
    SystemdScopes m_scopes{QDBusConnection::sessionBus(), Cgroups(::getpid())};
};

void SystemdScopesTest::initTestCase() {
    QVERIFY(m_dir.isValid());
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "no session bus");
    m_records = m_dir.filePath(QStringLiteral("records"));
    qputenv("VELKOR_RECORD_FILE", QFile::encodeName(m_records));
    qputenv("VELKOR_RECORD_LINGER", "30");
}

void SystemdScopesTest::init() {
    QFile::remove(m_records);
}

QStringList SystemdScopesTest::Records() {
    QFile file(m_records);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

qint64 SystemdScopesTest::GonePidNow() {
    pid_t pid = 0;
    if (SpawnDetached(QStringLiteral("/bin/true"), {}, {}, {}, &pid) != 0)
        return 0;
    ::waitpid(pid, nullptr, 0);
    return pid;
}

void SystemdScopesTest::aScopeOfItsOwn() {
    QVERIFY2(m_scopes.Unavailable().isEmpty(), qPrintable(m_scopes.Unavailable()));
    ScopedStarts starts(m_scopes, kGate, [] { return quint64{0x5c0be}; });
    pid_t pid = 0;
    QString told = QStringLiteral("not told");
    QCOMPARE(starts.Start({kRecorder, {}, {}, {}, QStringLiteral("a-b")}, &pid,
                          [&told](const QString& failure) { told = failure; }),
             0);
    m_children.Watch(pid);
    QTRY_COMPARE_WITH_TIMEOUT(told, QString(), 5000);
    const QString unit = QStringLiteral("app-velkor-a\\x2db-000000000005c0be.scope");
    QCOMPARE(Units(pid), QStringList({unit, unit}));
    ::kill(pid, SIGTERM);
}

void SystemdScopesTest::goneProcessStartsAllTheSame() {
    StderrCapture capture(m_dir.filePath(QStringLiteral("stderr")));
    const qint64 gone = GonePidNow();
    QVERIFY(gone > 0);
    GonePid scopes(m_scopes, gone);
    ScopedStarts starts(
        scopes, kGate, [] { return quint64{1}; }, std::chrono::seconds(20));
    pid_t pid = 0;
    QCOMPARE(
        starts.Start({kRecorder, {QStringLiteral("gone")}, {}, {}, QStringLiteral("rec")}, &pid),
        0);
    m_children.Watch(pid);
    // Let go by the manager's answer, long before the bound.
    QTRY_COMPARE_WITH_TIMEOUT(Records().size(), 1, 5000);
    QCOMPARE(starts.Held(), 0);
    QCOMPARE(Units(pid), Units(::getpid()));  // no scope: where Velkor is
    const QStringList lines = capture.Lines();
    QCOMPARE(lines.size(), 1);
    qInfo("%s", qPrintable(lines[0]));
    ::kill(pid, SIGTERM);
}

void SystemdScopesTest::takenNameStartsAllTheSame() {
    StderrCapture capture(m_dir.filePath(QStringLiteral("stderr")));
    // Every scope gets the same name: the second start's is taken.
    ScopedStarts starts(
        m_scopes, kGate, [] { return quint64{0x7a4e}; }, std::chrono::seconds(20));
    pid_t first = 0;
    QString told = QStringLiteral("not told");
    QCOMPARE(starts.Start({kRecorder, {QStringLiteral("first")}, {}, {}, QStringLiteral("rec")},
                          &first, [&told](const QString& failure) { told = failure; }),
             0);
    m_children.Watch(first);
    QTRY_COMPARE_WITH_TIMEOUT(told, QString(), 5000);
    pid_t second = 0;
    QCOMPARE(starts.Start({kRecorder, {QStringLiteral("second")}, {}, {}, QStringLiteral("rec")},
                          &second),
             0);
    m_children.Watch(second);
    QTRY_COMPARE_WITH_TIMEOUT(Records().size(), 2, 5000);
    QCOMPARE(starts.Held(), 0);
    const QString unit = QStringLiteral("app-velkor-rec-0000000000007a4e.scope");
    QCOMPARE(Units(first), QStringList({unit, unit}));
    QCOMPARE(Units(second), Units(::getpid()));
    const QStringList lines = capture.Lines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].contains(unit), qPrintable(lines[0]));
    ::kill(first, SIGTERM);
    ::kill(second, SIGTERM);
}

// Outside the manager's tree the call is answered with a job, and the job fails: only
// JobRemoved tells.
void SystemdScopesTest::refusedOutsideTheTree() {
    QVERIFY2(!m_scopes.Unavailable().isEmpty(), "this case runs outside the manager's tree");
    pid_t pid = 0;
    QCOMPARE(SpawnDetached(QStringLiteral("/bin/sleep"), {QStringLiteral("30")}, {}, {}, &pid), 0);
    m_children.Watch(pid);
    QString told = QStringLiteral("not told");
    m_scopes.Request(pid, QStringLiteral("app-velkor-outside-1.scope"), QStringLiteral("outside"),
                     [&told](const QString& failure) { told = failure; });
    QTRY_VERIFY_WITH_TIMEOUT(told != u"not told", 5000);
    QCOMPARE(told, QStringLiteral("the scope's job ended \"failed\""));
    ::kill(pid, SIGTERM);
    QTRY_COMPARE(m_children.Running(), 0);
}

QTEST_GUILESS_MAIN(SystemdScopesTest)
#include "SystemdScopesTest.moc"
