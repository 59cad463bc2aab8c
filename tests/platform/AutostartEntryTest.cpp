#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "AutostartEntry.h"
#include "DesktopEntry.h"

// The entry is a real file under a private $XDG_CONFIG_HOME.
class AutostartEntryTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void writesAValidEntryAndRemovesIt_data();
    void writesAValidEntryAndRemovesIt();
    void stateIsTheFileMadeOrRemovedByHand();
    void aFolderThatCannotBeWrittenKeepsTheOldState();
    void programIsTheNameWhenInstalledElseThePath();

private:
    QString Folder() const { return m_config->filePath(QStringLiteral("autostart")); }
    QStringList FolderFiles() const {
        return QDir(Folder()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    std::unique_ptr<QTemporaryDir> m_config;
};

void AutostartEntryTest::init() {
    m_config = std::make_unique<QTemporaryDir>();
    QVERIFY(m_config->isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config->path()));
}

void AutostartEntryTest::writesAValidEntryAndRemovesIt_data() {
    QTest::addColumn<QString>("program");
    QTest::newRow("installed") << "velkor";
    QTest::newRow("build tree") << "/home/me/src/velkor/build/app/velkor";
    QTest::newRow("reserved characters") << R"(/home/me/my "dev" $tree\100%/it's (new)/velkor)";
}

void AutostartEntryTest::writesAValidEntryAndRemovesIt() {
    QFETCH(QString, program);
    const AutostartEntry entry(program);
    QCOMPARE(AutostartEntry::FilePath(), Folder() + QStringLiteral("/velkor.desktop"));
    QVERIFY(!entry.IsEnabled());
    QVERIFY(entry.SetEnabled(true));
    QVERIFY(entry.IsEnabled());
    QCOMPARE(FolderFiles(), QStringList{QStringLiteral("velkor.desktop")});  // no temporary left

    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    QVERIFY2(!validator.isEmpty(), "desktop-file-validate (desktop-file-utils) is missing");
    QProcess validate;
    validate.start(validator, {AutostartEntry::FilePath()});
    QVERIFY(validate.waitForFinished());
    const QByteArray complaints =
        validate.readAllStandardOutput() + validate.readAllStandardError();
    QVERIFY2(validate.exitCode() == 0 && complaints.isEmpty(), complaints.constData());

    // What a desktop would start is exactly the program, however its path is spelled.
    DesktopEntry loaded;
    QVERIFY(loaded.Load(AutostartEntry::FilePath()));
    QCOMPARE(loaded.Command({}), QStringList{program});

    QVERIFY(entry.SetEnabled(false));
    QVERIFY(!entry.IsEnabled());
    QVERIFY(!QFile::exists(AutostartEntry::FilePath()));
    QVERIFY(entry.SetEnabled(false));  // removing what is not there is no failure
}

void AutostartEntryTest::stateIsTheFileMadeOrRemovedByHand() {
    const AutostartEntry entry(QStringLiteral("velkor"));
    QVERIFY(QDir().mkpath(Folder()));
    QFile byHand(AutostartEntry::FilePath());
    QVERIFY(byHand.open(QIODevice::WriteOnly));
    byHand.write("[Desktop Entry]\nType=Application\nName=Mine\nExec=velkor --mine\n");
    byHand.close();
    QVERIFY(entry.IsEnabled());
    // Writing replaces the whole old text.
    QVERIFY(entry.SetEnabled(true));
    QFile written(AutostartEntry::FilePath());
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(written.readAll()), entry.Contents());
    QVERIFY(QFile::remove(AutostartEntry::FilePath()));
    QVERIFY(!entry.IsEnabled());
}

void AutostartEntryTest::aFolderThatCannotBeWrittenKeepsTheOldState() {
    // A file where the folder should be: neither the entry nor anything else can be made.
    QFile blocker(Folder());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const AutostartEntry entry(QStringLiteral("velkor"));
    QString error;
    QVERIFY(!entry.SetEnabled(true, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!entry.IsEnabled());
    QVERIFY(QFileInfo(Folder()).isFile());
}

void AutostartEntryTest::programIsTheNameWhenInstalledElseThePath() {
    const QString self = QCoreApplication::applicationFilePath();
    const QByteArray oldPath = qgetenv("PATH");
    QTemporaryDir bin;
    QVERIFY(QFile::link(self, bin.filePath(QStringLiteral("velkor"))));
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + oldPath);
    const QString installed = AutostartEntry::CurrentProgram();
    qputenv("PATH", QFile::encodeName(m_config->path()));
    const QString buildTree = AutostartEntry::CurrentProgram();
    qputenv("PATH", oldPath);
    QCOMPARE(installed, QStringLiteral("velkor"));
    QCOMPARE(buildTree, self);
    QVERIFY(QDir::isAbsolutePath(buildTree));
}

QTEST_GUILESS_MAIN(AutostartEntryTest)
#include "AutostartEntryTest.moc"
