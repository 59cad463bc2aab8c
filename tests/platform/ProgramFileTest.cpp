/*
 * Checks which paths count as programs and what title and icon they get, using files that
 * initTestCase writes once into a temporary folder. The data functions name those files, or names
 * that were not created such as gone.exe, and the test functions turn them into full paths. Locale
 * rows work through LC_ALL, a setting of the whole process, so cleanup removes it after each row.
 * LocaleCandidates is checked on its own, and its order explains the names expected from Title.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "DesktopEntry.h"
#include "FixtureFile.h"
#include "ProgramFile.h"

// What a row of the group editor learns about its path, on real files.
class ProgramFileTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void whatCountsAsAProgram_data();
    void whatCountsAsAProgram();
    void titlesAndIcons_data();
    void titlesAndIcons();
    void localeCandidates_data();
    void localeCandidates();
    void entryNameFollowsTheMessageLocale_data();
    void entryNameFollowsTheMessageLocale();

private:
    QString Make(const QString& name, const QByteArray& content, bool executable);

    QTemporaryDir m_dir;
};

// An empty path stands for a failed write, so initTestCase can check each file with one QVERIFY.
QString ProgramFileTest::Make(const QString& name, const QByteArray& content, bool executable) {
    const QString path = m_dir.filePath(name);
    return WriteFixtureFile(path, content, executable) ? path : QString();
}

void ProgramFileTest::initTestCase() {
    QVERIFY(m_dir.isValid());
    QVERIFY(!Make("tool", "#!/bin/sh\n", true).isEmpty());
    QVERIFY(!Make("notes.txt", "x", false).isEmpty());
    QVERIFY(!Make("run.sh", "#!/bin/sh\n", true).isEmpty());
    QVERIFY(!Make("script.bat", "x", false).isEmpty());
    // Written without the execute bit, so the `.EXE` row cannot pass on permissions.
    QVERIFY(!Make("App.EXE", "MZ", false).isEmpty());
    QVERIFY(!Make("editor.desktop",
                  "[Desktop Entry]\nType=Application\nName=Text Editor\nName[de]=Texteditor\n"
                  "Name[de_AT]=Texteditor AT\nIcon=accessories-text-editor\nExec=edit %F\n",
                  false)
                 .isEmpty());
    QVERIFY(!Make("noname.desktop", "[Desktop Entry]\nExec=x\n", false).isEmpty());
    // Folders normally carry execute bits, so the folder row shows that this permission alone is
    // not enough.
    QVERIFY(QDir().mkpath(m_dir.filePath("folder")));
}

void ProgramFileTest::cleanup() {
    qunsetenv("LC_ALL");
}

void ProgramFileTest::whatCountsAsAProgram_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("program");
    QTest::newRow("executable without extension") << "tool" << true;
    QTest::newRow("executable script") << "run.sh" << true;
    QTest::newRow("plain text file") << "notes.txt" << false;
    QTest::newRow(".bat") << "script.bat" << false;
    QTest::newRow(".EXE") << "App.EXE" << true;
    // For a file that does not exist the spelling decides: gone.exe counts, gone.Exe does not.
    QTest::newRow("missing .exe") << "gone.exe" << true;
    QTest::newRow("missing .Exe") << "gone.Exe" << false;
    QTest::newRow("desktop entry") << "editor.desktop" << true;
    QTest::newRow("missing executable name") << "gone" << false;
    QTest::newRow("folder") << "folder" << false;
}

void ProgramFileTest::whatCountsAsAProgram() {
    QFETCH(QString, name);
    QFETCH(bool, program);
    QCOMPARE(ProgramFile::IsProgram(m_dir.filePath(name)), program);
}

void ProgramFileTest::titlesAndIcons_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("chosenTitle");
    QTest::addColumn<QString>("icon");
    QTest::newRow("executable") << "tool"
                                << "tool"
                                << "tool"
                                << "tool";
    // Title keeps the extension and ChosenTitle drops the last one, so run.sh gives run. The icon
    // name of this existing file is its full file name.
    QTest::newRow("last extension only") << "run.sh"
                                         << "run.sh"
                                         << "run"
                                         << "run.sh";
    QTest::newRow("desktop entry") << "editor.desktop"
                                   << "Text Editor"
                                   << "Text Editor"
                                   << "accessories-text-editor";
    // Both titles fall back to the file name, but the icon stays empty and does not fall back.
    QTest::newRow("entry without name or icon") << "noname.desktop"
                                                << "noname.desktop"
                                                << "noname"
                                                << "";
    QTest::newRow("missing file") << "gone.exe"
                                  << "gone.exe"
                                  << "gone"
                                  << "";
}

void ProgramFileTest::titlesAndIcons() {
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QString, chosenTitle);
    QFETCH(QString, icon);
    // LC_ALL outranks LC_MESSAGES and LANG, so the tester's own locale cannot turn Text Editor
    // into Texteditor.
    qputenv("LC_ALL", "C");
    const QString path = m_dir.filePath(name);
    QCOMPARE(ProgramFile::Title(path), title);
    QCOMPARE(ProgramFile::ChosenTitle(path), chosenTitle);
    QCOMPARE(ProgramFile::IconName(path), icon);
}

void ProgramFileTest::localeCandidates_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("candidates");
    // The most specific comes first. The encoding is dropped and the modifier kept, and a form
    // with the modifier goes before the same form without it.
    QTest::newRow("full") << "de_AT.UTF-8@euro"
                          << QStringList{"de_AT@euro", "de_AT", "de@euro", "de"};
    QTest::newRow("country") << "pt_BR.UTF-8" << QStringList{"pt_BR", "pt"};
    QTest::newRow("language only") << "fr" << QStringList{"fr"};
    // C, POSIX and an empty value give no candidates, which leaves only the plain Name of an
    // entry.
    QTest::newRow("C") << "C.UTF-8" << QStringList{};
    QTest::newRow("POSIX") << "POSIX" << QStringList{};
    QTest::newRow("unset") << "" << QStringList{};
}

void ProgramFileTest::localeCandidates() {
    QFETCH(QString, locale);
    QFETCH(QStringList, candidates);
    QCOMPARE(DesktopEntry::LocaleCandidates(locale), candidates);
}

void ProgramFileTest::entryNameFollowsTheMessageLocale_data() {
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QString>("name");
    QTest::newRow("exact country") << QByteArray("de_AT.UTF-8") << "Texteditor AT";
    // de_CH.UTF-8 gives de_CH and de. The entry has no Name[de_CH], so Name[de] is taken;
    // Name[de_AT] is not a candidate.
    QTest::newRow("language of another country") << QByteArray("de_CH.UTF-8") << "Texteditor";
    QTest::newRow("no translation") << QByteArray("fr_FR.UTF-8") << "Text Editor";
    QTest::newRow("C") << QByteArray("C") << "Text Editor";
}

void ProgramFileTest::entryNameFollowsTheMessageLocale() {
    QFETCH(QByteArray, locale);
    QFETCH(QString, name);
    // The rows change the locale within one process, so Title has to heed the value at the time of
    // the call.
    qputenv("LC_ALL", locale);
    QCOMPARE(ProgramFile::Title(m_dir.filePath("editor.desktop")), name);
}

QTEST_GUILESS_MAIN(ProgramFileTest)
#include "ProgramFileTest.moc"
