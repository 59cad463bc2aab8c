/*
 * Starts a recorder program through ScopedStarts and checks when it is held, what lets it go and
 * what is reported. A start runs the gate first; a fake service manager collects the scope
 * requests, and the test answers them, or does not, to end the hold. The recorder appends a line
 * to a file once it runs, so a growing file is the proof of the exec. That file and the
 * environment variables are shared by the tests, which is why init deletes the file before each
 * row. The last tests check unit names, desktop ids and cgroup paths without starting anything.
 */
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "ChildWatch.h"
#include "DetachedSpawn.h"
#include "FakeProgramScopes.h"
#include "ScopeUnitName.h"
#include "ScopedStarts.h"
#include "StderrCapture.h"
#include "SystemdScopes.h"

using namespace std::chrono_literals;

namespace {

// Both paths are fixed at build time by macros, so the tests do not depend on PATH.
const QString kGate = QStringLiteral(VELKOR_EXEC_GATE);
const QString kRecorder = QStringLiteral(VELKOR_RECORDER);

// What the process `pid` runs now: the gate while it is held, the program once it has exec'd.
QString Running(pid_t pid) {
    // The pid stays the same across an exec while this link changes, so comparing it tells the
    // gate from the program.
    return QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
}

}  // namespace

// The hold before a started program's exec, against a stand-in service manager; the real one
// is checked by e2e_systemd_scopes.
class ScopedStartsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void heldUntilTheScopeIsSettled_data();
    void heldUntilTheScopeIsSettled();
    void withoutScopesProgramsStartAsBefore();
    void failedExecIsToldLater();
    void gateGoesOnByItself();
    void unitNames_data();
    void unitNames();
    void desktopIds();
    void userManagerTree_data();
    void userManagerTree();

private:
    QStringList Records();
    bool Recorded(int count) { return Records().size() >= count; }

    QTemporaryDir m_dir;
    QString m_records;
    ChildWatch m_children;  // reaps what the tests start
};

void ScopedStartsTest::initTestCase() {
    QVERIFY(m_dir.isValid());
    m_records = m_dir.filePath(QStringLiteral("records"));
    // Set before the first start, because a started program can only inherit what is already in
    // the environment.
    qputenv("VELKOR_RECORD_FILE", QFile::encodeName(m_records));
    qputenv("VELKOR_RECORD_FDS", "1");
}

void ScopedStartsTest::init() {
    QFile::remove(m_records);
}

QStringList ScopedStartsTest::Records() {
    // Before the first program has written, there is no file. That counts as no records and not as
    // an error, so Recorded can be polled from the start.
    QFile file(m_records);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// Each way a hold ends: the scope's job done, failed, no answer within the bound, Velkor gone.
// Until then the program has not exec'd; after, it runs with nothing of ours but 0 to 2, and
// only a start without its scope leaves the one line.
void ScopedStartsTest::heldUntilTheScopeIsSettled_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("line");
    QTest::newRow("job done") << "done" << false;
    QTest::newRow("job failed") << "failed" << true;
    QTest::newRow("no answer within the bound") << "silent" << true;
    QTest::newRow("Velkor ends") << "end" << false;
}

void ScopedStartsTest::heldUntilTheScopeIsSettled() {
    QFETCH(QString, how);
    QFETCH(bool, line);
    StderrCapture capture(m_dir.filePath(QStringLiteral("stderr")));
    // The fake keeps each request in `asked` together with its callback, so the row answers when
    // it chooses. The checks below read the requests from this same object.
    FakeProgramScopes scopes = FakeProgramScopes::Silent();
    // Long enough that nothing but the row's own event lets the program go, except in the
    // row about the bound.
    const auto bound = how == u"silent" ? 300ms : 60s;
    // Held by pointer so that the `end` row can destroy it in the middle of a hold. The fixed
    // number 0xabc makes the unit name predictable: it becomes the 16 hex digits before `.scope`.
    auto starts = std::make_unique<ScopedStarts>(
        scopes, kGate, [] { return quint64{0xabc}; }, bound);
    pid_t pid = 0;
    // A failure text of its own, since an empty string is what a successful exec reports.
    QString told = QStringLiteral("not told");
    QCOMPARE(starts->Start({kRecorder, {QStringLiteral("held")}, {}, {}, QStringLiteral("my-tool")},
                           &pid, [&told](const QString& failure) { told = failure; }),
             0);
    m_children.Watch(pid);
    // Checked before the event loop runs again: the request has been made by the time Start
    // returns, and with the pid that Start handed out.
    QCOMPARE(starts->Held(), 1);
    QCOMPARE(scopes.asked.size(), std::size_t{1});
    QCOMPARE(scopes.asked[0].pid, qint64{pid});
    QCOMPARE(scopes.asked[0].unit, QStringLiteral("app-velkor-my\\x2dtool-0000000000000abc.scope"));
    QCOMPARE(scopes.asked[0].description, QStringLiteral("my-tool, started by Velkor"));
    // The gate runs, not yet the program, after the event loop has had its chance.
    QTRY_COMPARE(Running(pid), QFileInfo(kGate).canonicalFilePath());
    // The wait must stay well below the 300 ms bound of the silent row, or that row would let the
    // program go before the checks that it is still held.
    QTest::qWait(50);
    QCOMPARE(Running(pid), QFileInfo(kGate).canonicalFilePath());
    QVERIFY(Records().isEmpty());

    // The silent row has no branch here: nothing answers, and its bound runs out by itself.
    if (how == u"done")
        scopes.asked[0].done({});
    else if (how == u"failed")
        scopes.asked[0].done(QStringLiteral("the scope's job ended \"failed\""));
    else if (how == u"end")
        starts.reset();
    // 5 s is far below the 60 s bound of the other rows, so a record in time shows that the row's
    // own event ended the hold and not the bound.
    QTRY_VERIFY_WITH_TIMEOUT(Recorded(1), 5000);
    const QString record = Records().value(0);
    QVERIFY2(record.contains(QStringLiteral(" [held] fds= stdin=/dev/null ")), qPrintable(record));
    // The record begins with the pid of the program. The gate execs in place and does not fork, so
    // a caller can go on using the pid it got from Start.
    QCOMPARE(record.section(u' ', 0, 0).toLongLong(), qint64{pid});  // the same process
    // In the `end` row the object is gone, so there is no one left to report the exec and `told`
    // is not checked.
    if (starts) {
        QTRY_COMPARE(told, QString());  // ran, and said so
        QCOMPARE(starts->Held(), 0);
    }
    const QStringList lines = capture.Lines();
    QCOMPARE(lines.size(), line ? 1 : 0);
    if (line)
        QVERIFY2(lines[0].startsWith(QStringLiteral(
                     "velkor: started programs run without a systemd scope of their own: ")),
                 qPrintable(lines[0]));
    // Waits for the recorder to end, so that it cannot write into the next row's file.
    QTRY_COMPARE(m_children.Running(), 0);
}

// No manager: programs start at once, as before the scopes, and the reason is said once a run;
// failed jobs likewise say it once, however many there are.
void ScopedStartsTest::withoutScopesProgramsStartAsBefore() {
    StderrCapture capture(m_dir.filePath(QStringLiteral("stderr")));
    FakeProgramScopes none = FakeProgramScopes::None(QStringLiteral("no manager here"));
    ScopedStarts starts(none, kGate, [] { return quint64{1}; });
    for (int n = 0; n < 3; ++n) {
        pid_t pid = 0;
        QCOMPARE(starts.Start({kRecorder, {}, {}, {}, QStringLiteral("rec")}, &pid), 0);
        m_children.Watch(pid);
        // Without a manager there is nothing to wait for, so the start is not held even for a
        // moment.
        QCOMPARE(starts.Held(), 0);
    }
    QTRY_VERIFY(Recorded(3));
    // Compares the whole output: three starts, one line, with the fake's reason at its end.
    QCOMPARE(capture.Lines(),
             QStringList{QStringLiteral("velkor: started programs run without a systemd scope of "
                                        "their own: no manager here")});

    QFile::remove(m_records);
    FakeProgramScopes failing = FakeProgramScopes::Silent();
    // A new object has its own once-only message, while `capture` still holds the line from the
    // first half. Three failed jobs therefore bring the total to two lines and not to four.
    ScopedStarts again(failing, kGate, [] { return quint64{1}; });
    for (int n = 0; n < 3; ++n) {
        pid_t pid = 0;
        QCOMPARE(again.Start({kRecorder, {}, {}, {}, QStringLiteral("rec")}, &pid), 0);
        m_children.Watch(pid);
    }
    // The three requests are still open at this point, so each failure reaches a program that is
    // being held.
    for (const auto& asked : failing.asked)
        asked.done(QStringLiteral("Unit app-velkor-rec-0000000000000001.scope already exists."));
    QTRY_VERIFY(Recorded(3));
    QCOMPARE(capture.Lines().size(), 2);
    QCOMPARE(capture.Lines().last(),
             QStringLiteral("velkor: started programs run without a systemd scope of their own: "
                            "Unit app-velkor-rec-0000000000000001.scope already exists."));
    QTRY_COMPARE(m_children.Running(), 0);
}

// A held program that cannot exec is told after the start has returned, with the reason.
void ScopedStartsTest::failedExecIsToldLater() {
    const QString script = m_dir.filePath(QStringLiteral("no-interpreter"));
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/no/such/interpreter\n");
    // Closing writes out QFile's buffer. Linux also refuses to exec a file that is open for
    // writing, which would give another error than the one expected below.
    file.close();
    // The script exists and may be executed, so the failure comes only from the exec itself, when
    // the kernel does not find the interpreter.
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::ExeOwner));
    FakeProgramScopes scopes = FakeProgramScopes::Answering();
    ScopedStarts starts(scopes, kGate, [] { return quint64{1}; });
    pid_t pid = 0;
    QString told = QStringLiteral("not told");
    // Start returns 0 because the gate did start. The error of the later exec can reach the caller
    // only through the callback.
    QCOMPARE(starts.Start({script, {}, {}, {}, QStringLiteral("no-interpreter")}, &pid,
                          [&told](const QString& failure) { told = failure; }),
             0);
    m_children.Watch(pid);
    QTRY_COMPARE(told, QStringLiteral("No such file or directory"));
    QTRY_COMPARE(m_children.Running(), 0);
}

// A Velkor that never lets go (a hung event loop) holds a start only for the gate's own bound.
void ScopedStartsTest::gateGoesOnByItself() {
    int ends[2];
    // The test plays the Velkor that hangs: it keeps ends[0] open without writing to it and hands
    // ends[1] to the gate. ends[0] is closed only after the checks, since a closed peer could
    // itself end the hold.
    QVERIFY(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) == 0);
    pid_t pid = 0;
    QElapsedTimer clock;
    // Started before the spawn, so the time measured includes the whole wait of the gate and
    // cannot come out shorter than it.
    clock.start();
    // The gate takes its bound first, then the program and its arguments. The check below reads
    // 400 as milliseconds.
    QCOMPARE(SpawnDetached(kGate, {QStringLiteral("400"), kRecorder, QStringLiteral("late")}, {},
                           {}, &pid, ends[1]),
             0);
    ::close(ends[1]);
    m_children.Watch(pid);
    QTRY_VERIFY_WITH_TIMEOUT(Recorded(1), 5000);
    QVERIFY2(clock.elapsed() >= 400, qPrintable(QString::number(clock.elapsed())));
    // An empty `fds=` shows that the gate's end of the socket pair did not pass on to the program.
    QVERIFY2(Records().value(0).contains(QStringLiteral(" [late] fds= ")),
             qPrintable(Records().value(0)));
    ::close(ends[0]);
    QTRY_COMPARE(m_children.Running(), 0);
}

void ScopedStartsTest::unitNames_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("unit");
    QTest::newRow("plain") << "firefox"
                           << "app-velkor-firefox-00000000000000ff.scope";
    QTest::newRow("dots, colon, underscore stay")
        << "org.gnome.Terminal:x_y"
        << "app-velkor-org.gnome.Terminal:x_y-00000000000000ff.scope";
    // Dashes separate the parts of the unit name, so a dash inside the id is written as \x2d.
    QTest::newRow("a dash of the id") << "my-tool"
                                      << "app-velkor-my\\x2dtool-00000000000000ff.scope";
    QTest::newRow("blank, plus, backslash")
        << "a b+c\\"
        << "app-velkor-a\\x20b\\x2bc\\x5c-00000000000000ff.scope";
    // Only a dot at the start is escaped; the dots in org.gnome.Terminal above stay.
    QTest::newRow("leading dot") << ".hidden"
                                 << "app-velkor-\\x2ehidden-00000000000000ff.scope";
    // The escapes are made per UTF-8 byte and not per character: ö is c3 b6 and ß is c3 9f, so
    // each gives two.
    QTest::newRow("UTF-8 bytes") << "größe"
                                 << "app-velkor-gr\\xc3\\xb6\\xc3\\x9fe-00000000000000ff.scope";
    // 230 bytes of escapes: cut to fit 255 characters, never inside an escape.
    QTest::newRow("too long") << QString(230, u'-')
                              << "app-velkor-" + QStringLiteral("\\x2d").repeated(55) +
                                     "-00000000000000ff.scope";
}

void ScopedStartsTest::unitNames() {
    QFETCH(QString, id);
    QFETCH(QString, unit);
    QCOMPARE(ProgramScopeName(id, 0xff), unit);
    // In the long row `app-velkor-` takes 11 characters and the dash, number and `.scope` 23,
    // which leaves 221. An escape takes 4, so 55 of them fit, and the name has 254 characters.
    QVERIFY(unit.size() <= 255);
}

void ScopedStartsTest::desktopIds() {
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    // Makes the temporary folder the user's data folder, so that its `applications` subfolder is a
    // place where desktop ids are counted from.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path()));
    const QString apps = m_dir.filePath(QStringLiteral("applications"));
    QCOMPARE(DesktopId(apps + QStringLiteral("/org.example.Tool.desktop")),
             QStringLiteral("org.example.Tool"));
    // Below an `applications` folder the subfolders become part of the id, joined by a dash. The
    // Desktop path in the next check lies outside one and gives just the file's base name.
    QCOMPARE(DesktopId(apps + QStringLiteral("/kde/okular.desktop")), QStringLiteral("kde-okular"));
    QCOMPARE(DesktopId(QStringLiteral("/home/me/Desktop/tool.desktop")), QStringLiteral("tool"));
    qputenv("XDG_DATA_HOME", old);
}

void ScopedStartsTest::userManagerTree_data() {
    QTest::addColumn<QByteArray>("cgroups");
    QTest::addColumn<bool>("inside");
    QTest::newRow("unified, autostart unit")
        << QByteArray(
               "0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
               "app-velkor@autostart.service\n")
        << true;
    // The cpu line places the process at the root, yet the row expects true: the systemd and
    // unified lines decide.
    QTest::newRow("hybrid, a terminal's scope")
        << QByteArray(
               "9:name=systemd:/user.slice/user-1000.slice/user@1000.service/app.slice/"
               "app-gnome-org.gnome.Terminal-42.scope\n1:cpu:/\n0::/user.slice/"
               "user-1000.slice/user@1000.service/app.slice/"
               "app-gnome-org.gnome.Terminal-42.scope\n")
        << true;
    QTest::newRow("login session")
        << QByteArray("0::/user.slice/user-1000.slice/session-3.scope\n") << false;
    QTest::newRow("the manager itself")
        << QByteArray("0::/user.slice/user-1000.slice/user@1000.service/init.scope\n") << false;
    QTest::newRow("another user's manager")
        << QByteArray("0::/user.slice/user-1001.slice/user@1001.service/app.slice/x.service\n")
        << false;
    QTest::newRow("no cgroup") << QByteArray("0::/\n") << false;
}

void ScopedStartsTest::userManagerTree() {
    QFETCH(QByteArray, cgroups);
    QFETCH(bool, inside);
    // The user id is passed in as 1000, so the result does not depend on who runs the test, and
    // the row with user 1001 has to fail the match.
    QCOMPARE(SystemdScopes::InUserManagerTree(cgroups, 1000), inside);
}

QTEST_GUILESS_MAIN(ScopedStartsTest)
#include "ScopedStartsTest.moc"
