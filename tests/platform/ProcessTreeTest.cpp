#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTest>

#include "ProcessTree.h"

// Real processes: a child that starts a grandchild, and one whose grandchild is orphaned.
class ProcessTreeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void descendants_data();
    void descendants();

private:
    // Forks a child that forks a grandchild and reports its pid; the child stays unless
    // `orphan`, in which case it ends and is reaped here.
    pid_t SpawnChain(bool orphan, pid_t* grandchild);

    pid_t m_child = 0;
    pid_t m_grandchild = 0;
    pid_t m_orphan = 0;
    pid_t m_ended = 0;
};

pid_t ProcessTreeTest::SpawnChain(bool orphan, pid_t* grandchild) {
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        const pid_t inner = ::fork();
        if (inner == 0) {
            // A name that looks like the fields after it, as any program may choose.
            ::prctl(PR_SET_NAME, "gc) S 1");
            for (;;)
                ::pause();
        }
        (void)!::write(fds[1], &inner, sizeof inner);
        if (orphan)
            ::_exit(0);
        for (;;)
            ::pause();
    }
    ::close(fds[1]);
    if (::read(fds[0], grandchild, sizeof *grandchild) != sizeof *grandchild)
        *grandchild = -1;
    ::close(fds[0]);
    if (orphan)
        ::waitpid(child, nullptr, 0);
    return child;
}

void ProcessTreeTest::initTestCase() {
    m_child = SpawnChain(false, &m_grandchild);
    SpawnChain(true, &m_orphan);
    QVERIFY(m_child > 0 && m_grandchild > 0 && m_orphan > 0);
    // A process that has ended and been reaped.
    m_ended = ::fork();
    if (m_ended == 0)
        ::_exit(0);
    ::waitpid(m_ended, nullptr, 0);
}

void ProcessTreeTest::cleanupTestCase() {
    for (pid_t pid : {m_grandchild, m_orphan, m_child}) {
        if (pid > 0)
            ::kill(pid, SIGKILL);
    }
    if (m_child > 0)
        ::waitpid(m_child, nullptr, 0);
}

void ProcessTreeTest::descendants_data() {
    QTest::addColumn<long>("pid");
    QTest::addColumn<long>("ancestor");
    QTest::addColumn<bool>("expected");
    const long self = ::getpid();
    QTest::newRow("itself") << self << self << true;
    QTest::newRow("child") << long{m_child} << self << true;
    QTest::newRow("grandchild") << long{m_grandchild} << self << true;
    QTest::newRow("grandchild of the child") << long{m_grandchild} << long{m_child} << true;
    QTest::newRow("parent") << long{::getppid()} << self << false;
    QTest::newRow("parent of a descendant") << long{m_child} << long{m_grandchild} << false;
    QTest::newRow("orphaned grandchild") << long{m_orphan} << self << false;
    QTest::newRow("ended process") << long{m_ended} << self << false;
    QTest::newRow("no pid") << 0L << self << false;
    QTest::newRow("no ancestor") << self << 0L << false;
}

void ProcessTreeTest::descendants() {
    QFETCH(long, pid);
    QFETCH(long, ancestor);
    QFETCH(bool, expected);
    QCOMPARE(IsProcessOrDescendant(pid, ancestor), expected);
}

QTEST_GUILESS_MAIN(ProcessTreeTest)
#include "ProcessTreeTest.moc"
