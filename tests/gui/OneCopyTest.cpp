#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "CVelkorDlg.h"
#include "FakeServices.h"
#include "Settings.h"
#include "SingleInstance.h"
#include "VelkorController.h"

// Starts the real program as child processes, each run with a private configuration and
// runtime folder shared by the copies of that run, and ends every child by its pid.
class OneCopyTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void secondStartShowsTheFirstWindow_data();
    void secondStartShowsTheFirstWindow();
    void killedCopyDoesNotBlock();
    void simultaneousStartsLeaveOne();
    void otherSettingsFileIsAnotherCopy();
    void silentHolderIsReportedNotJoined();
    void leftoverSaveTemporariesGoOnlyWithTheLock();

private:
    QProcess* Start(QProcess::ProcessChannelMode mode = QProcess::ForwardedErrorChannel);
    QString SettingsFile() const { return QString::fromStdString(SettingsFilePath().string()); }
    // Waits until the copy started last listens for later starts.
    bool WaitUntilListening();
    // A start that should hand over: true when it ended by itself with status 0.
    bool StartHandsOver();
    qint64 LockHolder() const;
    // A save's temporary left next to the settings file, by its path; empty on failure.
    QString MakeLeftover() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::vector<std::unique_ptr<QProcess>> m_children;
};

void OneCopyTest::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    const QString config = m_dir->filePath(QStringLiteral("config"));
    const QString runtime = m_dir->filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(config));
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // The children inherit these, so they and this process mean the same settings file.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

void OneCopyTest::cleanup() {
    for (auto& child : m_children) {
        if (child->state() != QProcess::NotRunning) {
            child->kill();  // by its pid
            child->waitForFinished(5000);
        }
    }
    m_children.clear();
    m_dir.reset();
}

QProcess* OneCopyTest::Start(QProcess::ProcessChannelMode mode) {
    auto child = std::make_unique<QProcess>();
    child->setProgram(QStringLiteral(VELKOR_BINARY));
    child->setProcessChannelMode(mode);
    child->start();
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

bool OneCopyTest::WaitUntilListening() {
    const QString socket = SingleInstance::SocketPath(SettingsFile());
    return QTest::qWaitFor([&] { return QFileInfo(socket).exists(); }, 10000);
}

bool OneCopyTest::StartHandsOver() {
    QProcess* later = Start();
    if (!later->waitForFinished(10000))
        return false;
    return later->exitStatus() == QProcess::NormalExit && later->exitCode() == 0;
}

qint64 OneCopyTest::LockHolder() const {
    QLockFile lock(SingleInstance::LockPath(SettingsFile()));
    qint64 pid = 0;
    QString host;
    QString app;
    return lock.getLockInfo(&pid, &host, &app) ? pid : 0;
}

void OneCopyTest::secondStartShowsTheFirstWindow_data() {
    QTest::addColumn<bool>("minimised");  // else hidden, as in the tray
    QTest::newRow("from the tray") << false;
    QTest::newRow("from minimised") << true;
}

void OneCopyTest::secondStartShowsTheFirstWindow() {
    QFETCH(bool, minimised);
    // This process is the first copy, so its window can be looked at.
    FakeServices services;
    VelkorController ctl(services.clock, services.wake, services.shell, services.sound,
                         services.autostart);
    CVelkorDlg dlg(ctl, services.area, services.opener, services.chooser);
    SingleInstance first(SettingsFile());
    QCOMPARE(first.ClaimOrHandOver(), SingleInstance::Claim::First);
    connect(&first, &SingleInstance::ShowRequested, &dlg, &CVelkorDlg::ShowFromTray);
    dlg.show();
    if (minimised)
        dlg.showMinimized();
    else
        dlg.hide();
    QSignalSpy shown(&first, &SingleInstance::ShowRequested);
    // Hiding or minimising saves this copy's settings (a minimise a moment later); a second
    // copy must write none.
    QCoreApplication::processEvents();
    QFile::remove(SettingsFile());

    QProcess* second = Start();
    QVERIFY(QTest::qWaitFor([&] { return second->state() == QProcess::NotRunning; }, 10000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(shown.size(), 1);
    QVERIFY(dlg.isVisible());
    QVERIFY(!dlg.isMinimized());
    // The second copy loaded and saved nothing.
    QVERIFY(!QFileInfo::exists(SettingsFile()));
}

void OneCopyTest::killedCopyDoesNotBlock() {
    QProcess* killed = Start();
    QVERIFY(WaitUntilListening());
    QVERIFY(StartHandsOver());
    killed->kill();
    QVERIFY(killed->waitForFinished(5000));
    // Its lock and socket are left behind.
    QVERIFY(QFileInfo::exists(SingleInstance::LockPath(SettingsFile())));
    QVERIFY(QFileInfo::exists(SingleInstance::SocketPath(SettingsFile())));

    QProcess* next = Start();
    // The next start takes the lock over and runs on; later starts hand over to it.
    QVERIFY(QTest::qWaitFor([&] { return LockHolder() == next->processId(); }, 10000));
    QVERIFY(StartHandsOver());
    QCOMPARE(next->state(), QProcess::Running);
}

void OneCopyTest::simultaneousStartsLeaveOne() {
    const int copies = 4;
    for (int i = 0; i < copies; ++i)
        Start();
    const auto running = [&] {
        return std::count_if(m_children.begin(), m_children.end(),
                             [](const auto& c) { return c->state() != QProcess::NotRunning; });
    };
    QTRY_COMPARE_WITH_TIMEOUT(running(), 1, 15000);
    for (const auto& child : m_children) {
        if (child->state() == QProcess::NotRunning) {
            QCOMPARE(child->exitStatus(), QProcess::NormalExit);
            QCOMPARE(child->exitCode(), 0);
        }
    }
    // The one left is the running copy.
    QVERIFY(StartHandsOver());
    QCOMPARE(running(), 1);
}

void OneCopyTest::otherSettingsFileIsAnotherCopy() {
    Start();
    QVERIFY(WaitUntilListening());
    QTemporaryDir otherConfig;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(otherConfig.path()));
    QProcess* other = Start();
    QVERIFY(WaitUntilListening());
    QCOMPARE(other->state(), QProcess::Running);
}

void OneCopyTest::silentHolderIsReportedNotJoined() {
    // A live process holds the lock and never answers: the start must neither run as a
    // second copy nor claim to have handed over.
    QLockFile held(SingleInstance::LockPath(SettingsFile()));
    QVERIFY(held.tryLock(0));
    QProcess* start = Start(QProcess::SeparateChannels);
    QVERIFY(start->waitForFinished(30000));
    QCOMPARE(start->exitStatus(), QProcess::NormalExit);
    QCOMPARE(start->exitCode(), 1);
    const QByteArray err = start->readAllStandardError();
    QVERIFY2(err.startsWith("velkor: ") && err.contains("does not answer"), err.constData());
    QVERIFY(!QFileInfo::exists(SettingsFile()));
}

void OneCopyTest::leftoverSaveTemporariesGoOnlyWithTheLock() {
    // The first copy clears what a killed save left before it; once it has, it is done
    // starting and leaves later files to the copy that runs after it.
    const QString early = MakeLeftover();
    QVERIFY(!early.isEmpty());
    QProcess* running = Start();
    QVERIFY(WaitUntilListening());
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(early), 10000);

    const QString leftover = MakeLeftover();
    QVERIFY(!leftover.isEmpty());
    const QString lookAlike = SettingsFile() + QStringLiteral(".abc123");
    QFile keep(lookAlike);
    QVERIFY(keep.open(QIODevice::WriteOnly));
    keep.close();

    // A start that hands over holds no lock: the running copy may be saving right now.
    QVERIFY(StartHandsOver());
    QVERIFY(QFileInfo::exists(leftover));

    running->kill();
    QVERIFY(running->waitForFinished(5000));
    QProcess* next = Start();
    QVERIFY(QTest::qWaitFor([&] { return LockHolder() == next->processId(); }, 10000));
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(leftover), 10000);
    QVERIFY(QFileInfo::exists(lookAlike));
}

QString OneCopyTest::MakeLeftover() const {
    // Made as a save makes its temporary, as a save killed before its rename leaves it.
    QByteArray name = QFile::encodeName(SettingsFile());
    name.insert(name.lastIndexOf('/') + 1, '.');
    name += ".XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return {};
    ::close(fd);
    return QFile::decodeName(name);
}

QTEST_MAIN(OneCopyTest)
#include "OneCopyTest.moc"
