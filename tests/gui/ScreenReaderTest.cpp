/*
 * Builds the main window, the group editor and the icon picker on fake services and reads the
 * names, descriptions and roles that their controls give through QAccessible. Some tests only set
 * up a window and read it. Others send key presses, inside modal dialogs too, and then check that
 * both the data and the spoken text have followed. The accessible classes are installed once
 * before the first test, and the settings file is removed before each test, so that groups saved
 * by one do not reach the next.
 */
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <set>
#include <vector>

#include "ActiveWindow.h"
#include "CGroupDlg.h"
#include "CIconSelectDlg.h"
#include "CVelkorDlg.h"
#include "ClickableIconAccessible.h"
#include "FakeServices.h"
#include "IconButtonAccessible.h"
#include "ModalDriver.h"
#include "Settings.h"
#include "VelkorController.h"

// What a screen reader finds in the windows, asked in process through QAccessible as the
// AT-SPI bridge asks: the spoken names and descriptions, kept current as the groups change,
// and the keyboard's way to the group icon and through the picker.

namespace {

// The interface belongs to QAccessible, which keeps it for the object's life: callers must not
// delete it.
QAccessibleInterface* Accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// Without an interface the answer is an empty string, so a control that cannot be read fails its
// comparison instead of crashing the test.
QString Name(QObject* object) {
    QAccessibleInterface* iface = Accessible(object);
    return iface != nullptr ? iface->text(QAccessible::Name) : QString();
}

QString Description(QObject* object) {
    QAccessibleInterface* iface = Accessible(object);
    return iface != nullptr ? iface->text(QAccessible::Description) : QString();
}

// The control inside this window that has the focus, or would have it once the window is active.
// With no such control the key goes to the window itself. Call it anew for each key, since a key
// may move the focus.
QWidget* Focus(QWidget* window) {
    QWidget* widget = window->focusWidget();
    return widget != nullptr ? widget : window;
}

}  // namespace

// The members live for the whole run: the folder with its one program file, and the fake services.
// Each test builds its own windows and controllers on them, and these go when the test returns.
class ScreenReaderTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void mainRowsSayTheirGroup_data();
    void mainRowsSayTheirGroup();
    void mainRowsFollowTheirGroup();
    void editorRowsSayTheirNumberAndProgram();
    void pickerPicturesHaveNames();
    void groupIconFromTheKeyboard_data();
    void groupIconFromTheKeyboard();
    void pickerArrowKeys_data();
    void pickerArrowKeys();

private:
    QTemporaryDir m_dir;
    FakeServices m_services;
};

// Runs once before all tests. Both installs must come before a window is first asked: Qt keeps the
// interface it made for an object, so a later install would not change what that object says.
void ScreenReaderTest::initTestCase() {
    // As the application does at start.
    IconButtonAccessible::Install();
    ClickableIconAccessible::Install();
    QVERIFY(m_dir.isValid());
    QFile program(m_dir.filePath(QStringLiteral("mailer")));
    QVERIFY(program.open(QIODevice::WriteOnly));
    // An empty file with execute permission serves as the program. The editor test expects it to
    // be said by its file name alone, without the folder.
    program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Runs before each test and each data row. Without it, the names that mainRowsSayTheirGroup saves
// would still be there in mainRowsFollowTheirGroup, which counts on the default ones. It does no
// harm when there is no file yet.
void ScreenReaderTest::init() {
    QFile::remove(QString::fromStdString(SettingsFilePath().string()));
}

// Also runs after a test that a failed check has ended early, so an open dialog does not disturb
// the next one.
void ScreenReaderTest::cleanup() {
    CloseModals();
}

void ScreenReaderTest::mainRowsSayTheirGroup_data() {
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("groupName");
    QTest::addColumn<int>("alarm");
    QTest::addColumn<QString>("said");  // how the group is said on the buttons
    QTest::addColumn<QString>("time");  // the time button's name
    QTest::newRow("first row, alarm on") << 0 << "Work" << 1 << "Work"
                                         << "Work: alarm on at 07:05";
    QTest::newRow("last row, alarm off") << 4 << "Evening" << 0 << "Evening"
                                         << "Evening: alarm off, set to 07:05";
    // The group counts from 0 and the spoken number from 1, so group 2 is "Group 3".
    QTest::newRow("a row without a name is said by its number") << 2 << "" << 1 << "Group 3"
                                                                << "Group 3: alarm on at 07:05";
}

// Saves a table with one special row, then builds the controller and the window, which must show
// and say that row. The file has to be written first, because the test hands the table over in no
// other way.
void ScreenReaderTest::mainRowsSayTheirGroup() {
    QFETCH(int, group);
    QFETCH(QString, groupName);
    QFETCH(int, alarm);
    QFETCH(QString, said);
    QFETCH(QString, time);
    GroupTable table;
    // Gives each row a name of its own, which the check for distinct names at the end needs. The
    // row under test gets its name after this loop, or the loop would overwrite it.
    for (int g = 0; g < GroupTable::kGroupCount; ++g)
        table.m_strGroupName[g] = "Row " + std::to_string(g + 1);
    table.m_strGroupName[group] = groupName.toStdString();
    table.m_bSetAlarm[group] = alarm;
    // Single digits on purpose: 7 and 5 must be shown and said as 07:05.
    table.m_nHour[group] = 7;
    table.m_nMinute[group] = 5;
    QVERIFY(SaveSettingsFile(table, SettingsFilePath()));
    VelkorController ctl(m_services.clock, m_services.wake, m_services.shell, m_services.sound,
                         m_services.autostart);
    CVelkorDlg dlg(ctl, m_services.area, m_services.opener, m_services.chooser);

    CIconButton& name = dlg.NameButton(group);
    CIconButton& timer = dlg.TimeButton(group);
    CIconButton& launch = dlg.LaunchButton(group);
    QCOMPARE(Name(&name), said);
    QCOMPARE(Description(&name), "Edit Program Group: " + said);
    QCOMPARE(Name(&timer), time);
    QCOMPARE(Description(&timer), "Set Timer: " + said);
    QCOMPARE(Name(&launch), "Launch " + said);
    QCOMPARE(Description(&launch), "Launch Program Group: " + said);
    // What shows stays as it was: only the spoken side carries the group.
    QCOMPARE(name.text(), groupName);
    QCOMPARE(timer.text(), QStringLiteral("07:05"));
    // The launch button shows no text at all, so its spoken name cannot come from its label.
    QVERIFY(launch.text().isEmpty());
    QCOMPARE(launch.GetTipText(), QStringLiteral("Launch Program Group"));
    QCOMPARE(timer.GetTipText(), QStringLiteral("Set Timer"));

    // No two of the fifteen buttons sound alike.
    std::set<QString> names;
    for (int g = 0; g < GroupTable::kGroupCount; ++g) {
        for (CIconButton* button : {&dlg.NameButton(g), &dlg.TimeButton(g), &dlg.LaunchButton(g)})
            names.insert(Name(button));
    }
    // A set keeps equal names once, so two buttons that sound alike would leave fewer than
    // fifteen.
    QCOMPARE(names.size(), std::size_t(3 * GroupTable::kGroupCount));
}

// With no settings file the groups have their default names, such as "Program Group5" for group 4.
// The window stays the same throughout, so the names read after each dialog show that they are
// kept current and not only set at the start.
void ScreenReaderTest::mainRowsFollowTheirGroup() {
    VelkorController ctl(m_services.clock, m_services.wake, m_services.shell, m_services.sound,
                         m_services.autostart);
    CVelkorDlg dlg(ctl, m_services.area, m_services.opener, m_services.chooser);

    // The alarm switched on in the alarm dialog, from its keyboard: Tab twice, Space, Enter.
    bool driven = false;
    // The handler must be set up before the key press, because the press opens the dialog and does
    // not return until it is closed. The driven flag shows afterwards that a dialog really came.
    OnNextModal(
        [&](QWidget* modal) {
            SetActiveWindow(modal);
            // Focus() is asked again for each key, so the second Tab and the Space go to wherever
            // the Tab before them led.
            for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space, Qt::Key_Return})
                QTest::keyClick(Focus(modal), key);
        },
        driven);
    QTest::keyClick(&dlg.TimeButton(4), Qt::Key_Space);
    QVERIFY(driven);
    QCOMPARE(ctl.Groups().m_bSetAlarm[4], 1);
    QCOMPARE(Name(&dlg.TimeButton(4)), QStringLiteral("Program Group5: alarm on at 00:00"));

    // A new name in the editor reaches all three buttons of the row, and only that row.
    driven = false;
    OnNextModal(
        [&](QWidget* modal) {
            auto* editor = qobject_cast<CGroupDlg*>(modal);
            // A failed check in here leaves only this function, not the test. The checks after the
            // dialog still run.
            QVERIFY(editor != nullptr);
            editor->m_strGroupName = QStringLiteral("Morning");
            editor->accept();
        },
        driven);
    QTest::keyClick(&dlg.NameButton(1), Qt::Key_Space);
    QVERIFY(driven);
    QCOMPARE(Name(&dlg.NameButton(1)), QStringLiteral("Morning"));
    QCOMPARE(Name(&dlg.TimeButton(1)), QStringLiteral("Morning: alarm off, set to 00:00"));
    QCOMPARE(Name(&dlg.LaunchButton(1)), QStringLiteral("Launch Morning"));
    QCOMPARE(Description(&dlg.LaunchButton(1)), QStringLiteral("Launch Program Group: Morning"));
    // The row below keeps its default name, so the change did not spill over.
    QCOMPARE(Name(&dlg.LaunchButton(2)), QStringLiteral("Launch Program Group3"));
}

// Fills in the paths before Create(), then reads the rows without showing the window. Row 0 has a
// file that exists, row 4 one that does not, and row 1 none.
void ScreenReaderTest::editorRowsSayTheirNumberAndProgram() {
    CGroupDlg dlg(nullptr, m_services.chooser);
    dlg.m_strPath[0] = m_dir.filePath(QStringLiteral("mailer"));
    dlg.m_strPath[4] = QStringLiteral("/no/such/folder/gone.exe");  // shows "..."
    dlg.Create();
    // Expects all three buttons of a row to carry the same number and program. Row 0 with mailer
    // gives "Program 1: mailer", "Arguments of program 1: mailer" and "Delete program 1: mailer".
    // A failed comparison ends this call only, and the test goes on to the next row.
    const auto expect = [&dlg](int row, const QString& program) {
        const QString n = QString::number(row + 1);
        QCOMPARE(Name(&dlg.PathButton(row)), "Program " + n + ": " + program);
        QCOMPARE(Name(&dlg.ArgsButton(row)), "Arguments of program " + n + ": " + program);
        QCOMPARE(Name(&dlg.DeleteButton(row)), "Delete program " + n + ": " + program);
        // The tips describe them, as before.
        QCOMPARE(Description(&dlg.DeleteButton(row)), QStringLiteral("Delete Item"));
        QCOMPARE(Description(&dlg.ArgsButton(row)), QStringLiteral("Specify Arguments"));
    };
    expect(0, QStringLiteral("mailer"));
    expect(1, QStringLiteral("empty"));
    // A missing file is still said by its name, though the button itself shows only dots, as
    // checked next.
    expect(4, QStringLiteral("gone.exe"));
    QCOMPARE(dlg.PathButton(4).text(), QStringLiteral("..."));
    QCOMPARE(dlg.ArgsButton(0).text(), QStringLiteral("( ... )"));

    std::set<QString> names;
    for (int r = 0; r < CGroupDlg::kRows; ++r) {
        for (CIconButton* button : {&dlg.PathButton(r), &dlg.ArgsButton(r), &dlg.DeleteButton(r)})
            names.insert(Name(button));
    }
    // Many rows are empty and would sound alike by program; the row number and the kind of button
    // keep the names apart.
    QCOMPARE(names.size(), std::size_t(3 * CGroupDlg::kRows));

    // A deleted row is said to be empty at once.
    dlg.DeleteProgram(0);
    // The same window is asked again without being rebuilt, so the names must come from the
    // current paths.
    expect(0, QStringLiteral("empty"));
}

void ScreenReaderTest::pickerPicturesHaveNames() {
    CIconSelectDlg dlg;
    dlg.Create();
    std::set<QString> names;
    // Pictures count from 1 while their control ids are consecutive from kFirstIconButtonId, hence
    // the n - 1.
    for (int n = 1; n <= CIconSelectDlg::kIconCount; ++n) {
        QWidget* button = dlg.Control(CIconSelectDlg::kFirstIconButtonId + n - 1);
        QVERIFY2(button != nullptr, qPrintable(QString::number(n)));
        QAccessibleInterface* iface = Accessible(button);
        QCOMPARE(iface->role(), QAccessible::Button);
        const QString name = iface->text(QAccessible::Name);
        QVERIFY2(!name.isEmpty(), qPrintable(QStringLiteral("picture %1 has no name").arg(n)));
        names.insert(name);
    }
    QCOMPARE(names.size(), std::size_t(CIconSelectDlg::kIconCount));
    // Named by what they show, across the catalogue's own numbering gaps.
    const auto nameOf = [&dlg](int n) {
        return Name(dlg.Control(CIconSelectDlg::kFirstIconButtonId + n - 1));
    };
    QCOMPARE(nameOf(1), QStringLiteral("scissors and ruler"));
    QCOMPARE(nameOf(3), QStringLiteral("web browser"));
    QCOMPARE(nameOf(9), QStringLiteral("music note"));
    QCOMPARE(nameOf(10), QStringLiteral("film reel"));
    QCOMPARE(nameOf(50), QStringLiteral("clock"));

    // The mark is said, not only shown, and moves with the selection.
    QWidget* third = dlg.Control(CIconSelectDlg::kFirstIconButtonId + 2);
    QWidget* fourth = dlg.Control(CIconSelectDlg::kFirstIconButtonId + 3);
    dlg.SelectIcon(3);
    QCOMPARE(Description(third), QStringLiteral("selected"));
    dlg.SelectIcon(4);
    QCOMPARE(Description(fourth), QStringLiteral("selected"));
    // Only one picture may be said to be selected, so choosing picture 4 must take the mark off
    // picture 3.
    QVERIFY(Description(third).isEmpty());
}

void ScreenReaderTest::groupIconFromTheKeyboard_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Return") << int(Qt::Key_Return);
    // Qt gives the keypad's Enter a key code of its own, so handling Return alone would miss it.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
}

// Two dialogs run inside each other here. DoModal() opens the editor, whose handler sends a key
// that opens the picker, whose own handler chooses a picture. Each handler is set up before the
// call that opens its dialog, and each has its own flag. The name read before the change is kept
// in a variable and compared once both dialogs are done.
void ScreenReaderTest::groupIconFromTheKeyboard() {
    QFETCH(int, key);
    CGroupDlg editor(nullptr, m_services.chooser);
    editor.m_strPath[0] = m_dir.filePath(QStringLiteral("mailer"));
    editor.m_nGroupIcon = 3;
    bool driven = false;
    bool picked = false;
    QString before;
    OnNextModal(
        [&](QWidget* modal) {
            SetActiveWindow(modal);
            // Tab moves the focus, and QApplication::focusWidget() reports it, only in an active
            // window.
            QVERIFY(QTest::qWaitForWindowActive(modal));
            // Right after the name button, Tab lands on the group icon, which shows it.
            editor.NameButton().setFocus(Qt::TabFocusReason);
            // Taken while the name button still has the focus, as the picture to compare the
            // focused look with.
            const QImage unfocused = editor.GroupPicture().grab().toImage();
            QTest::keyClick(&editor.NameButton(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), &editor.GroupPicture());
            const QImage focused = editor.GroupPicture().grab().toImage();
            QVERIFY2(focused != unfocused, "the focused icon looks as it did");
            QAccessibleInterface* iface = Accessible(&editor.GroupPicture());
            QCOMPARE(iface->role(), QAccessible::Button);
            QVERIFY(iface->state().focusable);
            before = iface->text(QAccessible::Name);
            QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("Click to change Icon"));
            // The key opens the picker; there the arrows reach picture 12 and Space marks it.
            OnNextModal(
                [&](QWidget* inner) {
                    auto* picker = qobject_cast<CIconSelectDlg*>(inner);
                    QVERIFY(picker != nullptr);
                    SetActiveWindow(picker);
                    QVERIFY(QTest::qWaitForWindowActive(picker));
                    QTest::keyClick(Focus(picker), Qt::Key_Tab);  // from OK to picture 1
                    // Ten pictures make a row: Right goes from 1 to 2, Down from 2 to 12, and
                    // Space marks 12.
                    for (Qt::Key k : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Space})
                        QTest::keyClick(Focus(picker), k);
                    QCOMPARE(picker->m_nSelected, 12);
                    picker->accept();
                },
                picked);
            // Returns only after the picker has closed, so its result can be checked on the next
            // lines.
            QTest::keyClick(&editor.GroupPicture(), Qt::Key(key));
            QVERIFY(picked);
            QCOMPARE(editor.m_nGroupIcon, 12);
            // The focus must come back to the group icon, so that a keyboard user goes on from the
            // same place.
            QCOMPARE(editor.focusWidget(), &editor.GroupPicture());
        },
        driven);
    editor.DoModal();
    QVERIFY(driven);
    // Picture 3 is the web browser and picture 12 the calendar. The second name is read after the
    // change, so it must have followed the new icon.
    QCOMPARE(before, QStringLiteral("Group icon: web browser"));
    QCOMPARE(Name(&editor.GroupPicture()), QStringLiteral("Group icon: calendar"));
}

void ScreenReaderTest::pickerArrowKeys_data() {
    QTest::addColumn<int>("from");  // icon numbers: 1 to 10 is the top row
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("to");
    // Left and Right move by 1, Up and Down by 10. At an edge the focus stays put and does not
    // wrap: Right on 10 must not reach 11, nor Left on 21 reach 20.
    QTest::newRow("right") << 1 << QList<int>{Qt::Key_Right} << 2;
    QTest::newRow("left") << 12 << QList<int>{Qt::Key_Left} << 11;
    QTest::newRow("down a row") << 3 << QList<int>{Qt::Key_Down} << 13;
    QTest::newRow("up a row") << 45 << QList<int>{Qt::Key_Up} << 35;
    QTest::newRow("down into the lower last row") << 37 << QList<int>{Qt::Key_Down} << 47;
    QTest::newRow("right edge holds") << 10 << QList<int>{Qt::Key_Right} << 10;
    QTest::newRow("left edge holds") << 21 << QList<int>{Qt::Key_Left} << 21;
    QTest::newRow("top holds") << 4 << QList<int>{Qt::Key_Up} << 4;
    QTest::newRow("bottom holds") << 50 << QList<int>{Qt::Key_Down} << 50;
    // The steps go 1, 11, 21, 31, 41, then right to 42 and up to 32.
    QTest::newRow("a walk") << 1 << QList<int>{Qt::Key_Down, Qt::Key_Down,  Qt::Key_Down,
                                               Qt::Key_Down, Qt::Key_Right, Qt::Key_Up}
                            << 32;
}

void ScreenReaderTest::pickerArrowKeys() {
    QFETCH(int, from);
    QFETCH(QList<int>, keys);
    QFETCH(int, to);
    CIconSelectDlg dlg;
    dlg.Create();
    dlg.show();
    SetActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    const auto picture = [&dlg](int n) {
        return dlg.Control(CIconSelectDlg::kFirstIconButtonId + n - 1);
    };
    picture(from)->setFocus(Qt::TabFocusReason);
    // Each key goes to the picture that has the focus by then, so the keys of one row build on one
    // another.
    for (int key : keys)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(QApplication::focusWidget(), picture(to));
    // Still 0, the value for no choice: the arrows move the focus only, and marking a picture
    // takes a further key such as Space.
    QCOMPARE(dlg.m_nSelected, 0);  // moving is not choosing
    dlg.close();
}

QTEST_MAIN(ScreenReaderTest)
#include "ScreenReaderTest.moc"
