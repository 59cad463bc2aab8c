#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "ActiveWindow.h"
#include "CGroupDlg.h"
#include "CVelkorDlg.h"
#include "ControlIds.h"
#include "DialogBuilder.h"
#include "DialogTemplates.h"
#include "FakeServices.h"
#include "GroupTable.h"
#include "IconButtonAccessible.h"
#include "ModalDriver.h"
#include "Settings.h"
#include "VelkorController.h"

// The main window and the group editor used from the keyboard alone: Tab walks the controls
// in template order, and the focused button answers Space and Enter.

namespace {

// Every group gets one program named after its number, so a start shows which group ran.
void GiveEveryGroupAProgram(VelkorController& ctl) {
    for (int g = 0; g < GroupTable::kGroupCount; ++g) {
        VelkorController::GroupEntry entry = ctl.Group(g);
        entry.strPath[0] = "/bin/group" + std::to_string(g);
        ctl.SetGroup(g, entry);
    }
}

QString AccessibleName(QWidget* widget) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface != nullptr ? iface->text(QAccessible::Name) : QString();
}

int ControlNumberOf(const QWidget* widget) {
    return widget != nullptr ? widget->property(DialogBuilder::kControlIdProperty).toInt() : -1;
}

}  // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void tabWalksTheRowsInTemplateOrder();
    void keyOnAStartButtonStartsThatGroup_data();
    void keyOnAStartButtonStartsThatGroup();
    void groupEditorFromTheKeyboard();

private:
    bool ShowActive(CVelkorDlg& dlg);

    FakeServices m_services;
};

void KeyboardTest::initTestCase() {
    IconButtonAccessible::Install();
}

void KeyboardTest::init() {
    m_services.shell.calls.clear();
    QFile::remove(QString::fromStdString(SettingsFilePath().string()));
}

bool KeyboardTest::ShowActive(CVelkorDlg& dlg) {
    dlg.show();
    SetActiveWindow(&dlg);
    return QTest::qWaitForWindowActive(&dlg);
}

void KeyboardTest::tabWalksTheRowsInTemplateOrder() {
    VelkorController controller(m_services.clock, m_services.wake, m_services.shell,
                                m_services.sound, m_services.autostart);
    CVelkorDlg dlg(controller, m_services.area, m_services.opener, m_services.chooser);
    QVERIFY(ShowActive(dlg));
    QList<QWidget*> expected;
    for (int g = 0; g < GroupTable::kGroupCount; ++g) {
        expected << &dlg.NameButton(g) << &dlg.TimeButton(g) << &dlg.LaunchButton(g);
    }
    QCOMPARE(QApplication::focusWidget(), expected.first());
    for (int i = 1; i <= expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Past the last start button the walk comes round to the first row again.
        QWidget* want = expected[i % expected.size()];
        QVERIFY2(QApplication::focusWidget() == want,
                 qPrintable(QStringLiteral("Tab %1 lands on %2")
                                .arg(i)
                                .arg(QApplication::focusWidget()
                                         ? QApplication::focusWidget()->objectName()
                                         : QStringLiteral("nothing"))));
        // Wherever the keyboard lands, a screen reader has a name to say.
        QVERIFY2(!AccessibleName(want).isEmpty(), qPrintable(QStringLiteral("stop %1").arg(i)));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), expected.last());
    QCOMPARE(AccessibleName(&dlg.LaunchButton(4)), QStringLiteral("Launch Program Group5"));
    QVERIFY2(m_services.shell.calls.empty(), "walking starts nothing");
}

void KeyboardTest::keyOnAStartButtonStartsThatGroup_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("group");
    QTest::newRow("Space, first row") << int(Qt::Key_Space) << 0;
    QTest::newRow("Space, last row") << int(Qt::Key_Space) << 4;
    QTest::newRow("Return, third row") << int(Qt::Key_Return) << 2;
    QTest::newRow("keypad Enter, last row") << int(Qt::Key_Enter) << 4;
}

void KeyboardTest::keyOnAStartButtonStartsThatGroup() {
    QFETCH(int, key);
    QFETCH(int, group);
    VelkorController controller(m_services.clock, m_services.wake, m_services.shell,
                                m_services.sound, m_services.autostart);
    CVelkorDlg dlg(controller, m_services.area, m_services.opener, m_services.chooser);
    GiveEveryGroupAProgram(controller);
    QVERIFY(ShowActive(dlg));
    // From the first name button, the start button of row g is 3g + 2 stops on.
    for (int i = 0; i < 3 * group + 2; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget(), &dlg.LaunchButton(group));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(m_services.shell.Files(),
             std::vector<std::string>{"/bin/group" + std::to_string(group)});
    QVERIFY2(dlg.isVisible(), "a key on a button never closes the main window");
}

void KeyboardTest::groupEditorFromTheKeyboard() {
    VelkorController controller(m_services.clock, m_services.wake, m_services.shell,
                                m_services.sound, m_services.autostart);
    CVelkorDlg dlg(controller, m_services.area, m_services.opener, m_services.chooser);
    QVERIFY(ShowActive(dlg));
    QCOMPARE(controller.Groups().m_bShowMini[0], 0);

    // The tab stops of the editor's template, in template order, and the group icon right
    // after the name button, so the icon can be changed without a mouse.
    QList<int> expected;
    const DialogTemplate* tmpl = FindDialogTemplate(CGroupDlg::kTemplateId);
    QVERIFY(tmpl != nullptr);
    for (const DialogControl& ctl : tmpl->controls) {
        if (ctl.style & ControlStyle::kTabStop) {
            expected << ctl.id;
        }
        if (ctl.id == ControlId::kGroupName) {
            expected << ControlId::kGroupIcon;
        }
    }

    // The driver only records and always ends the dialog, so a fault cannot leave exec() hanging.
    QList<int> walked;
    QStringList unnamed;
    bool ran = false;
    OnNextModal(
        [&](QWidget* modal) {
            auto* editor = qobject_cast<CGroupDlg*>(modal);
            if (editor == nullptr) {
                return;
            }
            // The widget becomes active a moment after its platform window, now that the editor
            // is a child of the main window; the walk starts from the widget's focus.
            if (!QTest::qWaitFor([editor] { return QApplication::activeWindow() == editor; })) {
                return;
            }
            // Keys go to the editor's own focus: one sent to the window below could open a second
            // editor that nothing drives.
            const auto focus = [editor] {
                QWidget* widget = editor->focusWidget();
                return widget != nullptr ? widget : editor;
            };
            for (int i = 0; i < expected.size(); ++i) {
                walked << ControlNumberOf(focus());
                if (AccessibleName(focus()).isEmpty()) {
                    unnamed << QString::number(ControlNumberOf(focus()));
                }
                if (i + 1 < expected.size()) {
                    QTest::keyClick(focus(), Qt::Key_Tab);
                }
            }
            // The walk ends on "Launch minimized": Space ticks it, Enter presses the default OK.
            QTest::keyClick(focus(), Qt::Key_Space);
            QTest::keyClick(focus(), Qt::Key_Return);
        },
        ran);
    QTest::keyClick(&dlg.NameButton(0), Qt::Key_Space);
    QTRY_VERIFY(ran);
    QCOMPARE(walked, expected);
    QVERIFY2(unnamed.isEmpty(), qPrintable("no accessible name: " + unnamed.join(' ')));
    QCOMPARE(controller.Groups().m_bShowMini[0], 1);
}

QTEST_MAIN(KeyboardTest)
#include "KeyboardTest.moc"
