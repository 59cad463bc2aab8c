/*
 * Checks that a click on a row of the main window opens the group editor or the alarm dialog with
 * that row's values, and that the result reaches the controller's table only when confirmed. Each
 * test builds a controller and a main window on shared fake services, fills the table, registers a
 * driver for the next modal dialog and then clicks. The click returns once the dialog has closed,
 * so the checks after it see the final state. Both tests run once with Enter and once with Escape.
 */
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "ActiveWindow.h"
#include "CAlarmDlg.h"
#include "CGroupDlg.h"
#include "CIconSelectDlg.h"
#include "CVelkorDlg.h"
#include "ControllerTable.h"
#include "FakeServices.h"
#include "ModalDriver.h"
#include "ResourceMap.h"
#include "Settings.h"
#include "VelkorController.h"

namespace {

// A file that is missing or cannot be opened gives the same empty result as an empty one. As init
// removes the file, an empty result in a test means that nothing was saved.
QByteArray ReadSettings() {
    QFile file(QString::fromStdString(SettingsFilePath().string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QIcon has no comparison by content, so icons are compared as images drawn at one common size.
QImage IconImage(const QIcon& icon) {
    return icon.pixmap(32, 32).toImage();
}

}  // namespace

// The main window's rows opening the editing dialogs and taking their results.
class GroupRowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void editorResultReachesTheRowOnlyOnOk_data();
    void editorResultReachesTheRowOnlyOnOk();
    void alarmFromTheKeyboardReachesTheRowOnlyOnOk_data();
    void alarmFromTheKeyboardReachesTheRowOnlyOnOk();

private:
    QTemporaryDir m_dir;
    // Lives as long as the test object and so outlasts the controllers and windows, which are
    // local to the tests and use its members.
    FakeServices m_services;
};

// Makes an empty file that its owner may execute, so the browse step has an existing program to
// choose.
void GroupRowsTest::initTestCase() {
    QVERIFY(m_dir.isValid());
    QFile program(m_dir.filePath("tool"));
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Runs before every data row. It resets the chooser's count and answer, and it removes settings
// saved by an earlier OK row, which would break the checks for an empty file.
void GroupRowsTest::init() {
    m_services.chooser = FakeFileChooser();
    QFile::remove(QString::fromStdString(SettingsFilePath().string()));
}

void GroupRowsTest::cleanup() {
    CloseModals();
}

void GroupRowsTest::editorResultReachesTheRowOnlyOnOk_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("OK") << int(Qt::Key_Return);
    QTest::newRow("Cancel") << int(Qt::Key_Escape);
}

// Changes each kind of value in the editor for group 3 and ends with the key of the data row.
// After Escape the table and the row must look as before, and after Enter just the edited values
// may differ.
void GroupRowsTest::editorResultReachesTheRowOnlyOnOk() {
    QFETCH(int, key);
    const bool ok = key == Qt::Key_Return;
    VelkorController ctl(m_services.clock, m_services.wake, m_services.shell, m_services.sound,
                         m_services.autostart);
    CVelkorDlg main(ctl, m_services.area, m_services.opener, m_services.chooser);
    // A copy to edit, which takes effect only when it is handed over with ApplyTable.
    GroupTable work = ctl.Groups();
    // Group 3 is entries 15 to 19; its neighbours' entries 14 and 20 must stay as they are.
    for (int i = 14; i <= 20; ++i) {
        work.m_strPath[i] = "/bin/p" + std::to_string(i);
        work.m_strArguments[i] = "-a" + std::to_string(i);
    }
    work.m_strGroupName[3] = "Work";
    work.m_nGroupIcon[3] = 9;
    work.m_bShowMini[3] = 1;
    ApplyTable(ctl, work);
    // The reference follows the controller's table through the edit, while the copy below it keeps
    // the starting values for comparison.
    const GroupTable& t = ctl.Groups();
    const GroupTable before = t;
    const QImage oldIcon = IconImage(main.NameButton(3).GetActiveIcon());
    const QString oldCaption = main.NameButton(3).text();

    const QString newProgram = m_dir.filePath("tool");
    bool driven = false, browsed = false, named = false, picked = false;
    QStringList seenPaths, seenArguments;
    QString seenName;
    int seenIcon = -1, seenShowMini = -1;
    OnNextModal(
        [&](QWidget* modal) {
            auto* editor = qobject_cast<CGroupDlg*>(modal);
            QVERIFY(editor != nullptr);
            // The values are recorded before the edits further down overwrite them, and compared
            // after the dialog has closed.
            for (int p = 0; p < 5; ++p) {
                seenPaths << editor->m_strPath[p];
                seenArguments << editor->m_strArguments[p];
            }
            seenName = editor->m_strGroupName;
            seenIcon = editor->m_nGroupIcon;
            seenShowMini = editor->m_bShowMini;

            editor->DeleteButton(0).click();
            // Set just before the click that asks the chooser. Row 4 of group 3 is entry 3 * 5 + 4
            // = 19, so the question must start from "/bin/p19".
            m_services.chooser.answer = newProgram;
            editor->PathButton(4).click();
            browsed = m_services.chooser.asked == 1 && m_services.chooser.askedParent == editor &&
                      m_services.chooser.askedPath == QStringLiteral("/bin/p19");
            // The click toggles the box. It starts ticked from the stored 1, so OK has to bring
            // back 0.
            editor->MinimizedCheck().click();
            OnNextModal(
                [](QWidget* entry) {
                    entry->findChild<QLineEdit*>()->setText(QStringLiteral("Play"));
                    QTest::keyClick(entry, Qt::Key_Return);
                },
                named);
            editor->NameButton().click();
            OnNextModal(
                [](QWidget* picker) {
                    static_cast<CIconSelectDlg*>(picker)->SelectIcon(50);
                    QTest::keyClick(picker, Qt::Key_Return);
                },
                picked);
            // This driver runs inside the mouse click on the main window's name button, so the
            // signal is emitted directly and no second press follows the first.
            emit editor->GroupPicture().clicked();
            QTest::keyClick(editor, Qt::Key(key));
        },
        driven);
    QTest::mouseClick(&main.NameButton(3), Qt::LeftButton);
    QVERIFY(driven && browsed && named && picked);

    // The editor got the group's own entries.
    QStringList paths, arguments;
    for (int i = 15; i <= 19; ++i) {
        paths << QString::fromStdString(before.m_strPath[i]);
        arguments << QString::fromStdString(before.m_strArguments[i]);
    }
    QCOMPARE(seenPaths, paths);
    QCOMPARE(seenArguments, arguments);
    QCOMPARE(seenName, QStringLiteral("Work"));
    QCOMPARE(seenIcon, 9);
    QCOMPARE(seenShowMini, 1);

    // The whole path and argument tables are compared, so a change to another group would be
    // noticed too.
    if (!ok) {
        QVERIFY(t.m_strPath == before.m_strPath);
        QVERIFY(t.m_strArguments == before.m_strArguments);
        QCOMPARE(t.m_strGroupName[3], std::string("Work"));
        QCOMPARE(t.m_nGroupIcon[3], 9);
        QCOMPARE(t.m_bShowMini[3], 1);
        QCOMPARE(main.NameButton(3).text(), oldCaption);
        QCOMPARE(IconImage(main.NameButton(3).GetActiveIcon()), oldIcon);
        return;
    }
    // Row 0 was deleted, so entry 15 loses both values. Entry 19 gets the new program but keeps
    // its old arguments "-a19".
    QCOMPARE(t.m_strPath[15], std::string());
    QCOMPARE(t.m_strArguments[15], std::string());
    QCOMPARE(t.m_strPath[19], newProgram.toStdString());
    QCOMPARE(t.m_strArguments[19], before.m_strArguments[19]);
    for (int i : {14, 16, 17, 18, 20}) {
        QCOMPARE(t.m_strPath[i], before.m_strPath[i]);
        QCOMPARE(t.m_strArguments[i], before.m_strArguments[i]);
    }
    QCOMPARE(t.m_strGroupName[3], std::string("Play"));
    QCOMPARE(t.m_nGroupIcon[3], 50);
    QCOMPARE(t.m_bShowMini[3], 0);
    // The row shows the result at once; the time and start buttons are not the editor's.
    QCOMPARE(main.NameButton(3).text(), QStringLiteral("Play"));
    QCOMPARE(IconImage(main.NameButton(3).GetActiveIcon()), IconImage(LoadVelkorIcon(212)));
    QCOMPARE(main.NameButton(2).text(), QString::fromStdString(before.m_strGroupName[2]));
    QCOMPARE(main.TimeButton(3).text(), QStringLiteral("00:00"));

    // Nothing reaches the file before the next save, which writes the edit.
    QVERIFY(ReadSettings().isEmpty());
    QVERIFY(ctl.SaveSettings());
    const QByteArray saved = ReadSettings();
    // The file counts groups from one, so group 3 is written as GroupName4. The line breaks in the
    // pattern make it match a whole line, so "GroupIcon4=500" would not pass for 50.
    QVERIFY2(saved.contains("\nGroupName4=Play\n"), saved.constData());
    QVERIFY2(saved.contains("\nGroupIcon4=50\n"), saved.constData());
}

void GroupRowsTest::alarmFromTheKeyboardReachesTheRowOnlyOnOk_data() {
    QTest::addColumn<int>("lastKey");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

// Enters an alarm for group 2 with keys only, which also checks the Tab order from hour to minute
// to check box.
void GroupRowsTest::alarmFromTheKeyboardReachesTheRowOnlyOnOk() {
    QFETCH(int, lastKey);
    const bool ok = lastKey == Qt::Key_Return;
    VelkorController ctl(m_services.clock, m_services.wake, m_services.shell, m_services.sound,
                         m_services.autostart);
    CVelkorDlg main(ctl, m_services.area, m_services.opener, m_services.chooser);
    // Group 2 starts at 07:05 with the alarm off, so typed values can be told from the old ones
    // and from the zeros of its neighbours.
    ctl.SetAlarm(2, 0, 7, 5);
    const GroupTable& t = ctl.Groups();
    bool driven = false;
    int seenHour = -1, seenMinute = -1, seenAlarm = -1;
    OnNextModal(
        [&](QWidget* modal) {
            auto* alarm = qobject_cast<CAlarmDlg*>(modal);
            QVERIFY(alarm != nullptr);
            seenHour = alarm->m_nHour;
            seenMinute = alarm->m_nMinute;
            seenAlarm = alarm->m_bSetAlarm;
            // Hour, Tab, minute, Tab, Space on "Set Alarm", then Enter or Escape.
            // Keys go where the dialog's focus is, as a person's typing would.
            SetActiveWindow(modal);
            // Looks up the focus again for each key, because Tab moves it. If no widget has the
            // focus, the dialog itself receives the key.
            const auto focus = [modal] {
                QWidget* widget = modal->focusWidget();
                return widget != nullptr ? widget : modal;
            };
            const auto type = [&](const QString& text) { QTest::keyClicks(focus(), text); };
            const auto press = [&](Qt::Key key) { QTest::keyClick(focus(), key); };
            // The expected hour is 21, so the typed digits have to replace the 7 already in the
            // field and not be added to it.
            type(QStringLiteral("21"));
            press(Qt::Key_Tab);
            type(QStringLiteral("45"));
            press(Qt::Key_Tab);
            press(Qt::Key_Space);
            press(Qt::Key(lastKey));
        },
        driven);
    QTest::mouseClick(&main.TimeButton(2), Qt::LeftButton);
    QVERIFY(driven);
    QCOMPARE(seenHour, 7);
    QCOMPARE(seenMinute, 5);
    QCOMPARE(seenAlarm, 0);

    // Each expectation names both outcomes: the typed value after Enter, the starting value after
    // Escape.
    QCOMPARE(t.m_nHour[2], ok ? 21 : 7);
    QCOMPARE(t.m_nMinute[2], ok ? 45 : 5);
    QCOMPARE(t.m_bSetAlarm[2], ok ? 1 : 0);
    // Hour and minute are padded to two digits, so 7 and 5 show as "07:05". The text is red while
    // the alarm is set and blue otherwise, with a lighter shade for hovering.
    QCOMPARE(main.TimeButton(2).text(), ok ? QStringLiteral("21:45") : QStringLiteral("07:05"));
    QCOMPARE(main.TimeButton(2).GetNormalTextColor(), ok ? QColor(255, 0, 0) : QColor(0, 0, 255));
    QCOMPARE(main.TimeButton(2).GetHoverTextColor(),
             ok ? QColor(255, 100, 100) : QColor(100, 100, 255));
    // Groups 1 and 3 lie on either side of the edited one and must keep their zeros, which rules
    // out a result stored one row off.
    for (int g : {1, 3}) {
        QCOMPARE(t.m_nHour[g], 0);
        QCOMPARE(main.TimeButton(g).text(), QStringLiteral("00:00"));
    }
    // Holds for both keys: confirming an alarm changes the table but does not write the settings
    // file.
    QVERIFY(ReadSettings().isEmpty());
}

QTEST_MAIN(GroupRowsTest)
#include "GroupRowsTest.moc"
