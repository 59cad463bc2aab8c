/*
 * Drives the group editor dialog through its own controls and compares what it shows and hands
 * back with fixed expectations. The set-up step builds a temporary folder of sample programs and a
 * private icon theme, and the later tests refer to those files by name. Tests that call Create and
 * click directly read the dialog's members at once. Tests that call DoModal must first register a
 * driver with OnNextModal, because the call returns only when the dialog closes, and a flag
 * checked afterwards proves that the driver ran. The last two tests check the set-up of a real
 * file dialog and the dialog's early preparation.
 */
#include <QAbstractProxyModel>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "CGroupDlg.h"
#include "CIconSelectDlg.h"
#include "CTextEntryDlg.h"
#include "FakeFileChooser.h"
#include "FixtureFile.h"
#include "ModalDriver.h"
#include "ProgramFileDialog.h"
#include "ResourceMap.h"

namespace {

// Used both as the folder name under "icons" and as the theme name given to Qt, so the files made
// in initTestCase and the later lookups agree.
constexpr const char* kTheme = "velkortest";

// Pictures are compared as images, because QPixmap has no comparison by content. A label without a
// picture gives a null image, which equals what Expected returns for "".
QImage Shown(const QLabel& label) {
    return label.pixmap().toImage();
}

// "res:N" is icon resource N, "theme:NAME" the test theme's icon, "" no picture at all.
QImage Expected(const QString& picture) {
    // The prefix has four characters, so "res:133" leaves "133" and loads icon resource 133. The
    // 32 by 32 size has to match what the dialog puts into its labels.
    if (picture.startsWith(u"res:"))
        return LoadVelkorIcon(picture.mid(4).toUInt()).pixmap(32, 32).toImage();
    // The lookup happens at the time of the call, so it finds the test pictures only after
    // initTestCase has selected the theme.
    if (picture.startsWith(u"theme:"))
        return QIcon::fromTheme(picture.mid(6)).pixmap(32, 32).toImage();
    return {};
}

// Enter for the dialog's default button (a focused push button would take it for itself).
void PressEnter(QWidget* dialog) {
    QTest::keyClick(dialog, Qt::Key_Return);
}

}  // namespace

// Qt Test runs the private slots in the order declared here, with initTestCase first, cleanup
// after each run and a "_data" slot supplying the rows of the test it is named after. The fixture
// folder is shared, and the tests after the set-up do not write to it.
class GroupDlgTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void rowsShowTheirPrograms_data();
    void rowsShowTheirPrograms();
    void buttonsAndTips();
    void emptyGroupHandsBackIconZero();
    void deletingRows_data();
    void deletingRows();
    void deleteThenOkAndThenCancel_data();
    void deleteThenOkAndThenCancel();
    void browsing_data();
    void browsing();
    void browsingKeepsTheTick();
    void emptyNameIsAccepted();
    void argumentsAreEditedPerRow();
    void pickerWithoutAClickKeepsTheIcon();
    void fileDialogSetUp_data();
    void fileDialogSetUp();
    void preparingLeavesNothingBehind();

private:
    // Only joins the names and does not look at the disk, so a test can also build the path of a
    // file that is absent, such as "gone.exe".
    QString File(const QString& name) const { return m_dir.filePath(name); }
    void Make(const QString& name, const QByteArray& content, bool executable);
    void MakeThemeIcon(const QString& name, Qt::GlobalColor color);

    // Deletes the folder and its contents when the test object is destroyed, so the fixture files
    // need no clean-up code.
    QTemporaryDir m_dir;
    FakeFileChooser m_chooser;  // for the tests that choose no program
};

// QVERIFY2 returns from this helper only. A failed write is recorded as a test failure, but the
// calling slot carries on with its next statement.
void GroupDlgTest::Make(const QString& name, const QByteArray& content, bool executable) {
    QVERIFY2(WriteFixtureFile(File(name), content, executable), qPrintable(name));
}

// Writes one picture filled with a single colour, so two names can be told apart by comparing
// images. The folder must exist already, since QImage::save does not create it.
void GroupDlgTest::MakeThemeIcon(const QString& name, Qt::GlobalColor color) {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(color);
    QVERIFY(image.save(File(QStringLiteral("icons/%1/32x32/apps/%2.png").arg(kTheme, name))));
}

// Builds the fixture in the order it is needed: folder, theme index, pictures, and only then the
// switch to the theme. Qt reads a theme's index when it loads the theme, so files added afterwards
// might be missed.
void GroupDlgTest::initTestCase() {
    QVERIFY(m_dir.isValid());
    // A private icon theme, so the programs' own pictures do not depend on the machine.
    QVERIFY(QDir().mkpath(File(QStringLiteral("icons/%1/32x32/apps").arg(kTheme))));
    // The Directories entry must name the folder that MakeThemeIcon writes to, or the pictures are
    // not found. Size 32 equals the size asked for in Expected, so no scaling takes part in the
    // comparison.
    Make(QStringLiteral("icons/%1/index.theme").arg(kTheme),
         "[Icon Theme]\nName=velkortest\nDirectories=32x32/apps\n\n"
         "[32x32/apps]\nSize=32\nType=Fixed\n",
         false);
    // Each name gets its own colour. "setup.exe" and "SETUP.EXE" differ only in case, so green or
    // blue shows which spelling the dialog looked up.
    MakeThemeIcon("velkor-test-app", Qt::red);
    MakeThemeIcon("setup.exe", Qt::green);
    MakeThemeIcon("SETUP.EXE", Qt::blue);
    QIcon::setThemeSearchPaths({File("icons")});
    QIcon::setThemeName(kTheme);
    // Stops the run early if the theme is not in use. Otherwise the theme rows would expect an
    // empty picture, and a dialog that shows none would still pass.
    QVERIFY(!QIcon::fromTheme("velkor-test-app").isNull());

    // The two scripts are the only files made with the execute permission. The "Programs (*)" row
    // of fileDialogSetUp_data relies on exactly these two being listed.
    Make("velkor-test-app", "#!/bin/sh\n", true);
    Make("noicon", "#!/bin/sh\n", true);
    // The two spellings must become two separate files, which takes a file system that tells upper
    // from lower case.
    Make("setup.exe", "MZ", false);
    Make("SETUP.EXE", "MZ", false);
    Make("Tool.Exe", "MZ", false);
    Make("run.bat", "@echo off\n", false);
    Make("notes.txt", "text\n", false);
    // The entry's Name differs from its file name, so the caption "Text Editor" can only come from
    // reading the file. Its Icon names the red theme picture.
    Make("editor.desktop",
         "[Desktop Entry]\nType=Application\nName=Text Editor\nIcon=velkor-test-app\n"
         "Exec=velkor-test-app %F\n",
         false);
    qputenv("LC_ALL", "C");
    // The user's own applications folder holds an entry too; the dialog still starts in
    // the system's.
    QVERIFY(QDir().mkpath(File("data/applications")));
    Make("data/applications/mine.desktop", "[Desktop Entry]\nName=Mine\nExec=mine\n", false);
    // Places the user's data folder inside the fixture folder, so fileDialogSetUp can recognise a
    // wrong start folder by its path lying under m_dir.
    qputenv("XDG_DATA_HOME", QFile::encodeName(File("data")));
}

// Runs after every data row, failed ones included, so that a dialog left open by an aborted check
// does not disturb the next row.
void GroupDlgTest::cleanup() {
    CloseModals();
}

void GroupDlgTest::rowsShowTheirPrograms_data() {
    QTest::addColumn<QString>("name");  // in the fixture folder; "" for an empty slot
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("picture");
    QTest::newRow("empty slot") << ""
                                << "..."
                                << "res:133";
    QTest::newRow("executable without extension") << "velkor-test-app"
                                                  << "velkor-test-app"
                                                  << "theme:velkor-test-app";
    QTest::newRow(".exe") << "setup.exe"
                          << "setup.exe"
                          << "theme:setup.exe";
    QTest::newRow(".EXE") << "SETUP.EXE"
                          << "SETUP.EXE"
                          << "theme:SETUP.EXE";
    // The theme has no picture called "Tool.Exe", so this row expects the general picture 227 in
    // place of one from the theme.
    QTest::newRow(".Exe") << "Tool.Exe"
                          << "Tool.Exe"
                          << "res:227";
    QTest::newRow(".bat") << "run.bat"
                          << "run.bat"
                          << "res:227";
    QTest::newRow("document") << "notes.txt"
                              << "notes.txt"
                              << "res:227";
    QTest::newRow("desktop entry") << "editor.desktop"
                                   << "Text Editor"
                                   << "theme:velkor-test-app";
    // An executable without an extension gets no picture when the theme has none, unlike
    // "Tool.Exe", which falls back to resource 227.
    QTest::newRow("program the theme has no icon for") << "noicon"
                                                       << "noicon"
                                                       << "";
    // Both missing files show the empty caption "...", but the picture depends on the extension:
    // none for ".exe", resource 227 for the other.
    QTest::newRow("missing .exe") << "gone.exe"
                                  << "..."
                                  << "";
    QTest::newRow("missing other file") << "gone.sh"
                                        << "..."
                                        << "res:227";
}

// Fills the last row, creates the dialog, checks what that row shows and then closes it with OK to
// see what comes back. The members are set before Create, as the checks right after it already
// expect them in the controls.
void GroupDlgTest::rowsShowTheirPrograms() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, picture);
    CGroupDlg dlg(nullptr, m_chooser);
    const QString path = name.isEmpty() ? QString() : File(name);
    dlg.m_strPath[4] = path;  // the last row: a loop one short would miss it
    dlg.m_strArguments[4] = QStringLiteral("-a");
    dlg.Create();
    QCOMPARE(dlg.PathButton(4).text(), caption);
    QCOMPARE(Shown(dlg.ProgramPicture(4)), Expected(picture));
    // The other four rows were left empty and must keep the look of an empty slot, so a value
    // drawn into the wrong row is noticed.
    for (int r = 0; r < 4; ++r) {
        QCOMPARE(dlg.PathButton(r).text(), QStringLiteral("..."));
        QCOMPARE(Shown(dlg.ProgramPicture(r)), Expected("res:133"));
    }
    // OK hands back a path the editor could not show, unchanged.
    bool driven = false;
    // Has to be registered before DoModal, which blocks until the driver has pressed Enter.
    OnNextModal(PressEnter, driven);
    QCOMPARE(dlg.DoModal(), SecondaryDialog::IDOK);
    QVERIFY(driven);
    QCOMPARE(dlg.m_strPath[4], path);
    // Arguments come back only together with a path. In the "empty slot" row the "-a" set above is
    // dropped on OK, in the others it is kept.
    QCOMPARE(dlg.m_strArguments[4], name.isEmpty() ? QString() : QStringLiteral("-a"));
}

void GroupDlgTest::buttonsAndTips() {
    CGroupDlg dlg(nullptr, m_chooser);
    dlg.m_strGroupName = QStringLiteral("Office");
    dlg.m_nGroupIcon = 9;
    dlg.m_bShowMini = 1;
    dlg.Create();
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Office"));
    QCOMPARE(dlg.NameButton().text(), QStringLiteral("Office"));
    QCOMPARE(dlg.NameButton().toolTip(), QStringLiteral("Change Group Name"));
    QVERIFY(dlg.MinimizedCheck().isChecked());
    // Group icon 9 is shown as resource 214, so m_nGroupIcon is not itself a resource number.
    QCOMPARE(Shown(dlg.GroupPicture()), Expected("res:214"));
    QCOMPARE(dlg.GroupPicture().toolTip(), QStringLiteral("Click to change Icon"));
    QCOMPARE(dlg.MinimizedCheck().toolTip(),
             QStringLiteral("Check to activate programs minimized"));
    // The cast yields null if the control is missing or of another type, so it is checked before
    // the tooltip is read.
    auto* ok = qobject_cast<CIconButton*>(dlg.Control(SecondaryDialog::kOkButtonId));
    QVERIFY(ok != nullptr);
    QCOMPARE(ok->toolTip(), QStringLiteral("Accept Changes"));
    const QImage deleteIcon = Expected("res:131");
    // Goes through all rows, because a button left out of the set-up would otherwise show up only
    // in use.
    for (int r = 0; r < CGroupDlg::kRows; ++r) {
        QCOMPARE(dlg.DeleteButton(r).GetActiveIcon().pixmap(32, 32).toImage(), deleteIcon);
        QCOMPARE(dlg.DeleteButton(r).toolTip(), QStringLiteral("Delete Item"));
        QCOMPARE(dlg.ArgsButton(r).toolTip(), QStringLiteral("Specify Arguments"));
        QCOMPARE(dlg.ArgsButton(r).text(), QStringLiteral("( ... )"));
        QCOMPARE(dlg.PathButton(r).toolTip(), QStringLiteral("Edit Program Path"));
    }
}

// Picks a new icon for a group without programs and expects OK to hand back 0, neither the old 7
// nor the picked one. The two drivers are nested: the outer one works in the editor, the inner one
// in the picker opened from it.
void GroupDlgTest::emptyGroupHandsBackIconZero() {
    CGroupDlg dlg(nullptr, m_chooser);
    dlg.m_nGroupIcon = 7;
    bool driven = false, picked = false;
    QImage shownAfterPick;
    OnNextModal(
        [&](QWidget* editor) {
            // The inner driver is registered before the signal is emitted, since the signal opens
            // the picker and returns only after it has closed.
            OnNextModal(
                [](QWidget* picker) {
                    auto* button = static_cast<CIconSelectDlg*>(picker)->Control(1028);
                    // A failed check in a driver returns from that driver only, so the results are
                    // checked again after DoModal.
                    QVERIFY(button != nullptr);
                    QTest::mouseClick(button, Qt::LeftButton);
                    PressEnter(picker);
                },
                picked);
            // Signalled rather than clicked: a click inside the press of another one would be
            // taken for a double click.
            emit dlg.GroupPicture().clicked();
            shownAfterPick = Shown(dlg.GroupPicture());
            PressEnter(editor);
        },
        driven);
    QCOMPARE(dlg.DoModal(), SecondaryDialog::IDOK);
    QVERIFY(driven && picked);
    QCOMPARE(shownAfterPick, Expected("res:214"));  // the pick shows at once
    // All five paths are empty at this point, and that decides the result: the picked icon was
    // visible, yet it is not kept.
    QCOMPARE(dlg.m_nGroupIcon, 0);
}

// The test starts each row with icon 12. Deleting the only filled row empties the group, so the
// icon becomes 0 with picture 133. With {0, 4} filled, deleting row 4 leaves row 0, so icon 12
// stays with picture 174.
void GroupDlgTest::deletingRows_data() {
    QTest::addColumn<QList<int>>("filled");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("groupPicture");
    QTest::newRow("the only row") << QList<int>{2} << 2 << 0 << "res:133";
    QTest::newRow("the last of several") << QList<int>{0, 4} << 4 << 12 << "res:174";
    QTest::newRow("an empty row of a filled group") << QList<int>{1} << 3 << 12 << "res:174";
}

// Uses Create and no OK, so the checks show that a deletion changes the members and the pictures
// at the click itself.
void GroupDlgTest::deletingRows() {
    QFETCH(QList<int>, filled);
    QFETCH(int, row);
    QFETCH(int, icon);
    QFETCH(QString, groupPicture);
    CGroupDlg dlg(nullptr, m_chooser);
    for (int r : filled)
        dlg.m_strPath[r] = File("velkor-test-app");
    dlg.m_nGroupIcon = 12;
    dlg.Create();
    dlg.DeleteButton(row).click();
    QCOMPARE(dlg.m_strPath[row], QString());
    QCOMPARE(dlg.PathButton(row).text(), QStringLiteral("..."));
    QCOMPARE(Shown(dlg.ProgramPicture(row)), Expected("res:133"));
    QCOMPARE(dlg.m_nGroupIcon, icon);
    QCOMPARE(Shown(dlg.GroupPicture()), Expected(groupPicture));
}

void GroupDlgTest::deleteThenOkAndThenCancel_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    // The key is cast because the column was declared as int, and Qt Test insists that the values
    // of a row have the type of their column.
    QTest::newRow("OK") << int(Qt::Key_Return) << SecondaryDialog::IDOK;
    QTest::newRow("Cancel") << int(Qt::Key_Escape) << SecondaryDialog::IDCANCEL;
}

// Covers three kinds of row in one pass: row 1 is deleted, row 3 is left alone and row 0 has
// arguments but no path. After OK, rows 0 and 1 come back without arguments, while row 3 keeps
// both values.
void GroupDlgTest::deleteThenOkAndThenCancel() {
    QFETCH(int, key);
    QFETCH(int, result);
    CGroupDlg dlg(nullptr, m_chooser);
    dlg.m_strPath[1] = File("velkor-test-app");
    dlg.m_strArguments[1] = QStringLiteral("--one");
    dlg.m_strPath[3] = File("notes.txt");
    dlg.m_strArguments[3] = QStringLiteral("--three");
    dlg.m_strArguments[0] = QStringLiteral("stale");  // arguments of an empty slot
    bool driven = false;
    OnNextModal(
        [&](QWidget* editor) {
            QTest::mouseClick(&dlg.DeleteButton(1), Qt::LeftButton);
            QTest::keyClick(editor, Qt::Key(key));
        },
        driven);
    QCOMPARE(dlg.DoModal(), result);
    QVERIFY(driven);
    if (result != SecondaryDialog::IDOK)
        return;  // the caller reads nothing after a cancel
    QCOMPARE(dlg.m_strPath[1], QString());
    QCOMPARE(dlg.m_strArguments[1], QString());
    QCOMPARE(dlg.m_strArguments[0], QString());
    QCOMPARE(dlg.m_strPath[3], File("notes.txt"));
    QCOMPARE(dlg.m_strArguments[3], QStringLiteral("--three"));
}

// A freshly chosen program is captioned without its extension: "setup.exe" becomes "setup",
// whereas rowsShowTheirPrograms expects the full name for a stored path. A desktop entry shows its
// Name in both cases.
void GroupDlgTest::browsing_data() {
    QTest::addColumn<QString>("chosen");  // "" for a cancelled file dialog
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("picture");
    QTest::newRow("cancelled") << ""
                               << "velkor-test-app"
                               << "velkor-test-app"
                               << "theme:velkor-test-app";
    QTest::newRow("desktop entry") << "editor.desktop"
                                   << "editor.desktop"
                                   << "Text Editor"
                                   << "theme:velkor-test-app";
    QTest::newRow("program") << "setup.exe"
                             << "setup.exe"
                             << "setup"
                             << "theme:setup.exe";
    QTest::newRow("document") << "notes.txt"
                              << "notes.txt"
                              << "notes"
                              << "res:227";
    QTest::newRow(".Exe") << "Tool.Exe"
                          << "Tool.Exe"
                          << "Tool"
                          << "res:227";
}

void GroupDlgTest::browsing() {
    QFETCH(QString, chosen);
    QFETCH(QString, path);
    QFETCH(QString, caption);
    QFETCH(QString, picture);
    // A chooser of its own starts with nothing asked, so the count of 1 checked below belongs to
    // this click alone.
    FakeFileChooser chooser;
    // File("") would give the fixture folder, not an empty answer, so the cancelled case is passed
    // on separately.
    chooser.answer = chosen.isEmpty() ? QString() : File(chosen);
    CGroupDlg dlg(nullptr, chooser);
    dlg.m_strPath[2] = File("velkor-test-app");
    dlg.m_strArguments[2] = QStringLiteral("-x");
    dlg.Create();
    dlg.PathButton(2).click();
    // Asked once, over the editor, starting from the row's own program.
    QCOMPARE(chooser.asked, 1);
    QCOMPARE(chooser.askedParent, &dlg);
    QCOMPARE(chooser.askedPath, File("velkor-test-app"));
    QCOMPARE(dlg.m_strPath[2], File(path));
    QCOMPARE(dlg.PathButton(2).text(), caption);
    QCOMPARE(Shown(dlg.ProgramPicture(2)), Expected(picture));
    // Choosing another program leaves the row's arguments as they were.
    QCOMPARE(dlg.m_strArguments[2], QStringLiteral("-x"));
}

// Ticks the box first and browses afterwards. If the update after browsing reloaded the box from
// an older value, the tick would be gone before OK could store it.
void GroupDlgTest::browsingKeepsTheTick() {
    FakeFileChooser chooser;
    chooser.answer = File("velkor-test-app");
    CGroupDlg dlg(nullptr, chooser);
    bool driven = false;
    OnNextModal(
        [&](QWidget* editor) {
            dlg.MinimizedCheck().click();
            dlg.PathButton(0).click();
            QVERIFY(dlg.MinimizedCheck().isChecked());
            PressEnter(editor);
        },
        driven);
    QCOMPARE(dlg.DoModal(), SecondaryDialog::IDOK);
    QVERIFY(driven);
    QCOMPARE(dlg.m_bShowMini, 1);
    QCOMPARE(dlg.m_strPath[0], File("velkor-test-app"));
}

// Clears the name in the entry dialog and confirms. The title and the button must turn empty as
// soon as that dialog closes, before the editor itself is confirmed.
void GroupDlgTest::emptyNameIsAccepted() {
    CGroupDlg dlg(nullptr, m_chooser);
    dlg.m_strGroupName = QStringLiteral("Games");
    bool driven = false, named = false;
    QString initialText;
    OnNextModal(
        [&](QWidget* editor) {
            OnNextModal(
                [&](QWidget* entry) {
                    auto* edit = entry->findChild<QLineEdit*>();
                    QVERIFY(edit != nullptr);
                    QCOMPARE(entry->windowTitle(), QStringLiteral("Enter Group Name:"));
                    // Copied out here, because the text field belongs to a dialog that may no
                    // longer exist when the comparison runs.
                    initialText = edit->text();
                    edit->clear();
                    PressEnter(entry);
                },
                named);
            dlg.NameButton().click();
            QCOMPARE(dlg.windowTitle(), QString());
            QCOMPARE(dlg.NameButton().text(), QString());
            PressEnter(editor);
        },
        driven);
    QCOMPARE(dlg.DoModal(), SecondaryDialog::IDOK);
    QVERIFY(driven && named);
    QCOMPARE(initialText, QStringLiteral("Games"));
    QCOMPARE(dlg.m_strGroupName, QString());
}

// The steps work on the same dialog, and each one starts from the result of the step before. "old"
// becomes the text with spaces and quotes, Escape leaves that text in place, and confirming an
// empty field clears it.
void GroupDlgTest::argumentsAreEditedPerRow() {
    CGroupDlg dlg(nullptr, m_chooser);
    dlg.m_strPath[3] = File("velkor-test-app");
    dlg.m_strArguments[3] = QStringLiteral("old");
    dlg.Create();
    struct Step {
        int key;
        QString typed;
        QString after;
    };
    // Confirmed text replaces the arguments exactly; Escape keeps them.
    const Step steps[] = {
        {Qt::Key_Return, QStringLiteral("  -x \"a b\" "), QStringLiteral("  -x \"a b\" ")},
        {Qt::Key_Escape, QStringLiteral("dropped"), QStringLiteral("  -x \"a b\" ")},
        {Qt::Key_Return, QString(), QString()}};
    for (const Step& step : steps) {
        bool driven = false;
        QString caption, initial;
        OnNextModal(
            [&](QWidget* entry) {
                auto* edit = entry->findChild<QLineEdit*>();
                QVERIFY(edit != nullptr);
                caption = entry->windowTitle();
                initial = edit->text();
                edit->setText(step.typed);
                // The key goes to the text field, as in typing, and has to pass on from there to
                // the dialog to close it.
                QTest::keyClick(edit, Qt::Key(step.key));
            },
            driven);
        // Taken before the click, which changes the member. It is what the entry dialog should
        // have offered as its first text.
        const QString before = dlg.m_strArguments[3];
        dlg.ArgsButton(3).click();
        QVERIFY(driven);
        QCOMPARE(caption, QStringLiteral("Enter File Arguments:"));
        QCOMPARE(initial, before);
        QCOMPARE(dlg.m_strArguments[3], step.after);
        // The caption of this button is fixed and does not show the arguments, unlike the path
        // button, whose text follows the program.
        QCOMPARE(dlg.ArgsButton(3).text(), QStringLiteral("( ... )"));
    }
}

// Confirms the picker without touching an icon. The group must keep 20 and must not fall back to 0
// or to some first icon in the list.
void GroupDlgTest::pickerWithoutAClickKeepsTheIcon() {
    CGroupDlg dlg(nullptr, m_chooser);
    dlg.m_strPath[0] = File("velkor-test-app");
    dlg.m_nGroupIcon = 20;
    dlg.Create();
    bool driven = false;
    OnNextModal(PressEnter, driven);
    QTest::mouseClick(&dlg.GroupPicture(), Qt::LeftButton);
    QVERIFY(driven);
    QCOMPARE(dlg.m_nGroupIcon, 20);
    QCOMPARE(Shown(dlg.GroupPicture()), Expected("res:215"));
}

// The listed files are those of the fixture folder the dialog starts in (folders aside);
// the system's applications folder is not the test's to list.
void GroupDlgTest::fileDialogSetUp_data() {
    QTest::addColumn<QString>("path");    // relative ones lie in the fixture folder
    QTest::addColumn<QString>("folder");  // "apps": the system's applications folder
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("listed");
    // Listed in the order that QStringList::sort gives, with capitals before small letters, since
    // the test sorts the names it finds and then compares the lists item by item.
    const QStringList all = {"SETUP.EXE", "Tool.Exe", "editor.desktop", "noicon",
                             "notes.txt", "run.bat",  "setup.exe",      "velkor-test-app"};
    QTest::newRow("empty row") << ""
                               << "apps"
                               << "Applications (*.desktop)" << QStringList();
    QTest::newRow("desktop entry") << "editor.desktop"
                                   << ""
                                   << "Applications (*.desktop)" << QStringList{"editor.desktop"};
    // The pattern "*" matches any name, so the two expected files show that this filter goes by
    // the execute permission. "setup.exe" was written without it and is left out.
    QTest::newRow("program") << "velkor-test-app"
                             << ""
                             << "Programs (*)" << QStringList{"noicon", "velkor-test-app"};
    QTest::newRow("document") << "notes.txt"
                              << ""
                              << "All Files (*)" << all;
    // The leading slash keeps the path out of the fixture folder. Its folder does not exist, so
    // the dialog starts in the applications folder, yet the filter is still chosen from the file
    // name.
    QTest::newRow("missing folder") << "/nonexistent/velkor/app"
                                    << "apps"
                                    << "All Files (*)" << QStringList();
}

void GroupDlgTest::fileDialogSetUp() {
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(QString, filter);
    QFETCH(QStringList, listed);
    // Empty and absolute paths go through unchanged, and only relative names are placed in the
    // fixture folder.
    const QString current = path.isEmpty() || path.startsWith(u'/') ? path : File(path);
    QFileDialog dialog;
    ProgramFileDialog::Configure(dialog, current);
    QCOMPARE(dialog.nameFilters(),
             (QStringList{"Applications (*.desktop)", "Programs (*)", "All Files (*)"}));
    QCOMPARE(dialog.selectedNameFilter(), filter);
    QCOMPARE(dialog.fileMode(), QFileDialog::ExistingFile);
    const QString start = dialog.directory().absolutePath();
    // For the system's folder only the location is checked, as its contents differ between
    // machines. The return skips the comparison with the list, which is why those rows leave it
    // empty.
    if (folder == u"apps") {
        QVERIFY2(start.endsWith(u"/applications") && !start.startsWith(m_dir.path()),
                 qPrintable(start));
        return;
    }
    QCOMPARE(start, QDir(m_dir.path()).absolutePath());
    // The row's own file is chosen already, so OK keeps it.
    QCOMPARE(dialog.selectedFiles(), QStringList{QFileInfo(current).absoluteFilePath()});

    // What the list shows, as the dialog's views read it: through its proxy model, once
    // the folder has been read in the background.
    QAbstractProxyModel* proxy = dialog.proxyModel();
    // QFileDialog has no proxy model unless one is set, so a null here means that Configure
    // installed none.
    QVERIFY(proxy != nullptr);
    auto* files = qobject_cast<QFileSystemModel*>(proxy->sourceModel());
    QVERIFY(files != nullptr);
    // Collects the visible file names through the proxy. Indexes belong to one model, so the
    // folder is mapped into the proxy to count its rows, and each row is mapped back to ask the
    // file system model about it.
    const auto shown = [&] {
        QStringList names;
        const QModelIndex root = proxy->mapFromSource(files->index(start));
        for (int row = 0; row < proxy->rowCount(root); ++row) {
            const QModelIndex index = proxy->mapToSource(proxy->index(row, 0, root));
            // A name the filter only greys out is not listed either.
            if (!files->isDir(index) && (files->flags(index) & Qt::ItemIsEnabled))
                names << files->fileName(index);
        }
        names.sort();
        return names;
    };
    // Calls shown repeatedly while events are processed, until the lists match or the time runs
    // out. A single call could see a folder that is only partly read.
    QTRY_COMPARE(shown(), listed);
}

// Compares the number of top-level windows before and after, since the application may hold some
// of its own already.
void GroupDlgTest::preparingLeavesNothingBehind() {
    const QWidgetList before = QApplication::topLevelWidgets();
    CGroupDlg::PrepareFirstOpening(m_chooser);
    // Objects released with deleteLater are destroyed only when this event is handled, and no
    // event loop is running here. Without the call they would still be counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(QApplication::topLevelWidgets().size(), before.size());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

// Supplies main with a QApplication, which widgets need. The ".moc" include below is required
// because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(GroupDlgTest)
#include "GroupDlgTest.moc"
