#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    void stateFollowsTheAutostartRules_data();
    void stateFollowsTheAutostartRules();
    void offHidesASystemEntry();
    void offWithASystemEntryThatDoesNotStartRemovesTheUsersEntry_data();
    void offWithASystemEntryThatDoesNotStartRemovesTheUsersEntry();
    void relativeSystemFoldersAreIgnored_data();
    void relativeSystemFoldersAreIgnored();
    void programIsTheNameWhenInstalledElseThePath();

private:
    QString Folder() const { return m_config->filePath(QStringLiteral("autostart")); }
    // The system entry in the second of two system folders; empty text: none.
    QString SystemFile() const {
        return m_system->filePath(QStringLiteral("second/autostart/velkor.desktop"));
    }
    void Write(const QString& file, const QString& text) {
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text.toUtf8());
    }
    QStringList FolderFiles() const {
        return QDir(Folder()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<QTemporaryDir> m_system;
};

void AutostartEntryTest::init() {
    m_config = std::make_unique<QTemporaryDir>();
    QVERIFY(m_config->isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config->path()));
    // Private system folders, so an entry installed on this machine cannot count.
    m_system = std::make_unique<QTemporaryDir>();
    QVERIFY(m_system->isValid());
    qputenv("XDG_CONFIG_DIRS",
            QFile::encodeName(m_system->filePath(QStringLiteral("first")) + u':' +
                              m_system->filePath(QStringLiteral("second"))));
    qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
}

void AutostartEntryTest::writesAValidEntryAndRemovesIt_data() {
    QTest::addColumn<QString>("program");
    QTest::newRow("installed") << "velkor";
    QTest::newRow("build tree") << "/home/me/src/velkor/build/app/velkor";
    QTest::newRow("reserved characters") << R"(/home/me/my "dev" $tree\100%/it's (new)/velkor)";
    // A space is the only character that calls for quotes here.
    QTest::newRow("space only") << "/home/me/My Apps/velkor";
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

// What the desktop's session settings write into the entries, against the rules a session
// starts them by. The current desktop is "ubuntu:GNOME".
void AutostartEntryTest::stateFollowsTheAutostartRules_data() {
    QTest::addColumn<QString>("user");    // the user's entry's extra lines; "-": no entry
    QTest::addColumn<QString>("system");  // the same for the system entry
    QTest::addColumn<bool>("enabled");
    QTest::newRow("none") << "-"
                          << "-" << false;
    QTest::newRow("user entry") << ""
                                << "-" << true;
    QTest::newRow("Hidden") << "Hidden=true\n"
                            << "-" << false;
    QTest::newRow("Hidden false") << "Hidden=false\n"
                                  << "-" << true;
    QTest::newRow("GNOME switch off") << "X-GNOME-Autostart-enabled=false\n"
                                      << "-" << false;
    QTest::newRow("GNOME switch on") << "X-GNOME-Autostart-enabled=true\n"
                                     << "-" << true;
    QTest::newRow("only in other desktops") << "OnlyShowIn=KDE;XFCE;\n"
                                            << "-" << false;
    QTest::newRow("only in this desktop") << "OnlyShowIn=KDE;GNOME;\n"
                                          << "-" << true;
    QTest::newRow("not in this desktop") << "NotShowIn=ubuntu;\n"
                                         << "-" << false;
    QTest::newRow("not in other desktops") << "NotShowIn=KDE;\n"
                                           << "-" << true;
    QTest::newRow("system entry") << "-"
                                  << "" << true;
    QTest::newRow("hidden system entry") << "-"
                                         << "Hidden=true\n"
                                         << false;
    QTest::newRow("user entry hides system entry") << "Hidden=true\n"
                                                   << "" << false;
    QTest::newRow("user entry over a hidden one") << ""
                                                  << "Hidden=true\n"
                                                  << true;
}

void AutostartEntryTest::stateFollowsTheAutostartRules() {
    QFETCH(QString, user);
    QFETCH(QString, system);
    QFETCH(bool, enabled);
    const QString head = QStringLiteral("[Desktop Entry]\nType=Application\nName=V\nExec=velkor\n");
    if (user != u"-")
        Write(AutostartEntry::FilePath(), head + user);
    if (system != u"-")
        Write(SystemFile(), head + system);
    QCOMPARE(AutostartEntry(QStringLiteral("velkor")).IsEnabled(), enabled);
}

// Where the system starts Velkor at login, off is an entry of the user's that hides it, and
// on again an entry that is on.
void AutostartEntryTest::offHidesASystemEntry() {
    Write(SystemFile(), QStringLiteral("[Desktop Entry]\nType=Application\nName=V\nExec=velkor\n"));
    const AutostartEntry entry(QStringLiteral("velkor"));
    QVERIFY(entry.IsEnabled());
    QVERIFY(entry.SetEnabled(false));
    QVERIFY(!entry.IsEnabled());
    DesktopEntry written;
    QVERIFY(written.Load(AutostartEntry::FilePath()));
    QVERIFY(written.m_bHidden);
    QVERIFY(entry.SetEnabled(true));
    QVERIFY(entry.IsEnabled());
    // A desktop's session settings turned it off: on writes an entry that is on.
    Write(AutostartEntry::FilePath(),
          entry.Contents().replace(QStringLiteral("X-GNOME-Autostart-enabled=true"),
                                   QStringLiteral("X-GNOME-Autostart-enabled=false")));
    QVERIFY(!entry.IsEnabled());
    QVERIFY(entry.SetEnabled(true));
    QVERIFY(entry.IsEnabled());
    QVERIFY(QFile::remove(SystemFile()));
    QVERIFY(entry.SetEnabled(false));
    QVERIFY2(!QFile::exists(AutostartEntry::FilePath()), "nothing left to hide");
}

// Nothing of the system's would start Velkor: off leaves no entry of the user's behind.
void AutostartEntryTest::offWithASystemEntryThatDoesNotStartRemovesTheUsersEntry_data() {
    QTest::addColumn<QString>("system");  // the system entry's extra lines
    QTest::newRow("Hidden") << "Hidden=true\n";
    QTest::newRow("GNOME switch off") << "X-GNOME-Autostart-enabled=false\n";
    QTest::newRow("not in this desktop") << "NotShowIn=GNOME;\n";
}

void AutostartEntryTest::offWithASystemEntryThatDoesNotStartRemovesTheUsersEntry() {
    QFETCH(QString, system);
    Write(SystemFile(),
          QStringLiteral("[Desktop Entry]\nType=Application\nName=V\nExec=velkor\n") + system);
    const AutostartEntry entry(QStringLiteral("velkor"));
    QVERIFY(entry.SetEnabled(true));
    QVERIFY(entry.IsEnabled());
    QVERIFY(entry.SetEnabled(false));
    QVERIFY(!entry.IsEnabled());
    QCOMPARE(FolderFiles(), QStringList{});
}

// The XDG rules ignore a relative folder in $XDG_CONFIG_DIRS: what it holds depends on where
// the session happened to start.
void AutostartEntryTest::relativeSystemFoldersAreIgnored_data() {
    QTest::addColumn<QString>("relative");  // the relative folder's entry's extra lines
    QTest::addColumn<QString>("absolute");  // the same for the next folder's; "-": none
    QTest::addColumn<bool>("enabled");
    QTest::newRow("starts") << ""
                            << "-" << false;
    QTest::newRow("hides the next") << "Hidden=true\n"
                                    << "" << true;
}

void AutostartEntryTest::relativeSystemFoldersAreIgnored() {
    QFETCH(QString, relative);
    QFETCH(QString, absolute);
    QFETCH(bool, enabled);
    const QString head = QStringLiteral("[Desktop Entry]\nType=Application\nName=V\nExec=velkor\n");
    QTemporaryDir cwd;
    QVERIFY(cwd.isValid());
    Write(cwd.filePath(QStringLiteral("xdg/autostart/velkor.desktop")), head + relative);
    if (absolute != u"-")
        Write(SystemFile(), head + absolute);
    qputenv("XDG_CONFIG_DIRS",
            "xdg:" + QFile::encodeName(m_system->filePath(QStringLiteral("second"))));
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(cwd.path()));
    const bool isEnabled = AutostartEntry(QStringLiteral("velkor")).IsEnabled();
    QVERIFY(QDir::setCurrent(before));
    QCOMPARE(isEnabled, enabled);
}

QTEST_GUILESS_MAIN(AutostartEntryTest)
#include "AutostartEntryTest.moc"
