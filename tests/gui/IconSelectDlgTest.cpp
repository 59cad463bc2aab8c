/*
 * Tests CIconSelectDlg, a grid of 50 icon buttons with control numbers 1020 to 1069, in which a
 * click marks one button and stores its number in m_nSelected. A button's number is its control
 * number minus 1019. Tests of the result run the dialog through DoModal, with a driver registered
 * beforehand by OnNextModal that clicks and presses keys while DoModal blocks. Tests of the mark
 * use Create and show instead, so they can inspect the buttons between clicks.
 */
#include <QApplication>
#include <QPalette>
#include <QTest>

#include "ActiveWindow.h"
#include "CIconSelectDlg.h"
#include "ModalDriver.h"
#include "PaintCounter.h"
#include "ResourceMap.h"

namespace {

// The widget must be a CIconSelectDlg, since the static_cast does not check. The result is null
// when the control is not a CIconButton.
CIconButton* IconButton(const QWidget* modal, int id) {
    return qobject_cast<CIconButton*>(static_cast<const CIconSelectDlg*>(modal)->Control(id));
}

// The colour an unmarked button is expected to have.
QColor Face() {
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Button);
}

// The background just inside the one-pixel edge.
QColor Background(QWidget* button) {
    return button->grab().toImage().pixelColor(1, 1);
}

}  // namespace

class IconSelectDlgTest : public QObject {
    Q_OBJECT

private slots:
    void buttonHandsBackItsNumber_data();
    void buttonHandsBackItsNumber();
    void threeClicksLeaveOneMark();
    void markKeepsItsColourUnderTheMouse_data();
    void markKeepsItsColourUnderTheMouse();
    void closingHandsBackNothing_data();
    void closingHandsBackNothing();
};

void IconSelectDlgTest::buttonHandsBackItsNumber_data() {
    QTest::addColumn<int>("buttonId");
    QTest::addColumn<int>("number");
    QTest::addColumn<unsigned>("iconId");
    // Pictures mostly follow the number, 162 + number: 1 gives 163, 11 gives 173 and 50 gives 212.
    // Buttons 9 and 20 would be 171 and 182 by that rule but have 214 and 215, hence their own
    // rows.
    QTest::newRow("first") << 1020 << 1 << 163u;
    QTest::newRow("ninth, own picture") << 1028 << 9 << 214u;
    QTest::newRow("twentieth, own picture") << 1039 << 20 << 215u;
    QTest::newRow("second row start") << 1030 << 11 << 173u;
    QTest::newRow("last") << 1069 << 50 << 212u;
}

void IconSelectDlgTest::buttonHandsBackItsNumber() {
    QFETCH(int, buttonId);
    QFETCH(int, number);
    QFETCH(unsigned, iconId);
    CIconSelectDlg dlg;
    QImage shown;
    bool driven = false;
    OnNextModal(
        [&](QWidget* modal) {
            CIconButton* button = IconButton(modal, buttonId);
            if (button == nullptr)
                return;
            // Copied while the dialog is running, and compared once it has closed.
            shown = button->GetActiveIcon().pixmap(32, 32).toImage();
            QTest::mouseClick(button, Qt::LeftButton);
            QTest::keyClick(modal, Qt::Key_Return);
        },
        driven);
    QCOMPARE(dlg.DoModal(), int(CIconSelectDlg::IDOK));
    // Shows that the driver really ran, so the result comes from its click and key.
    QVERIFY(driven);
    QCOMPARE(dlg.m_nSelected, number);
    QVERIFY(!shown.isNull());
    QCOMPARE(shown, LoadVelkorIcon(iconId).pixmap(32, 32).toImage());
}

void IconSelectDlgTest::threeClicksLeaveOneMark() {
    CIconSelectDlg dlg;
    dlg.Create();
    dlg.show();
    for (int id : {1025, 1047, 1033})
        QTest::mouseClick(IconButton(&dlg, id), Qt::LeftButton);
    // The last click wins: 1033 - 1019 = 14.
    QCOMPARE(dlg.m_nSelected, 14);
    for (int id = 1020; id <= 1069; ++id) {
        const CIconButton* button = IconButton(&dlg, id);
        // Both colours carry the mark, so that it does not vanish under the pointer. Walking all
        // 50 buttons also proves that the two earlier clicks left nothing behind.
        const QColor expected = id == 1033 ? CIconSelectDlg::kMarkColor : Face();
        QVERIFY2(button->GetNormalBackColor() == expected, qPrintable(QString::number(id)));
        QVERIFY2(button->GetHoverBackColor() == expected, qPrintable(QString::number(id)));
    }
    // The mark shows at once on the newly marked button and leaves the old one at once.
    PaintCounter oldMark(IconButton(&dlg, 1033));
    PaintCounter newMark(IconButton(&dlg, 1069));
    // Lets the paints from the clicks above finish before the counters are cleared.
    QTest::qWait(20);
    oldMark.count = newMark.count = 0;
    // Moves the mark from 1033 to 1069, the button with number 50.
    dlg.SelectIcon(50);
    QTest::qWait(20);
    QVERIFY(oldMark.count > 0);
    QVERIFY(newMark.count > 0);
    // Brings the mark back to 14, so the next click lands on a button that is already marked.
    QTest::mouseClick(IconButton(&dlg, 1033), Qt::LeftButton);

    // Clicking the marked button again changes nothing.
    QTest::mouseClick(IconButton(&dlg, 1033), Qt::LeftButton);
    QCOMPARE(dlg.m_nSelected, 14);
    QCOMPARE(IconButton(&dlg, 1033)->GetNormalBackColor(), CIconSelectDlg::kMarkColor);
}

void IconSelectDlgTest::markKeepsItsColourUnderTheMouse_data() {
    QTest::addColumn<int>("buttonId");
    QTest::addColumn<bool>("mouseOver");
    QTest::addColumn<QColor>("back");
    const QColor mark = CIconSelectDlg::kMarkColor;
    QTest::newRow("marked, mouse off") << 1044 << false << mark;
    QTest::newRow("marked, mouse over") << 1044 << true << mark;
    // The neighbour of the marked button: hover must neither spread the mark nor change the face
    // colour.
    QTest::newRow("unmarked, mouse over") << 1045 << true << Face();
}

void IconSelectDlgTest::markKeepsItsColourUnderTheMouse() {
    QFETCH(int, buttonId);
    QFETCH(bool, mouseOver);
    QFETCH(QColor, back);
    CIconSelectDlg dlg;
    dlg.Create();
    dlg.show();
    SetActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // 1044 - 1019 = 25, the number of the button that the first two rows look at.
    dlg.SelectIcon(1044 - 1019);
    CIconButton* button = IconButton(&dlg, buttonId);
    if (mouseOver)
        QTest::mouseMove(button, button->rect().center());
    QCOMPARE(Background(button), back);
    // Takes the pointer off the button into the dialog's corner, so hover ends before the dialog
    // is destroyed.
    if (mouseOver)
        QTest::mouseMove(&dlg, QPoint(dlg.width() - 2, dlg.height() - 2));
}

void IconSelectDlgTest::closingHandsBackNothing_data() {
    QTest::addColumn<bool>("click");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("selected");
    QTest::newRow("click, Escape")
        << true << int(Qt::Key_Escape) << int(CIconSelectDlg::IDCANCEL) << 7;
    // No click: "none", so the caller keeps its icon.
    QTest::newRow("no click, Enter")
        << false << int(Qt::Key_Return) << int(CIconSelectDlg::IDOK) << 0;
}

// Escape does not clear m_nSelected: after a click on 1026 it still holds 1026 - 1019 = 7, and
// IDCANCEL alone tells the caller to ignore it. Enter without a click returns IDOK with 0, so a
// caller has to check both values.
void IconSelectDlgTest::closingHandsBackNothing() {
    QFETCH(bool, click);
    QFETCH(int, key);
    QFETCH(int, result);
    QFETCH(int, selected);
    CIconSelectDlg dlg;
    bool driven = false;
    OnNextModal(
        [&](QWidget* modal) {
            if (click)
                QTest::mouseClick(IconButton(modal, 1026), Qt::LeftButton);
            QTest::keyClick(modal, Qt::Key(key));
        },
        driven);
    QCOMPARE(dlg.DoModal(), result);
    QVERIFY(driven);
    QCOMPARE(dlg.m_nSelected, selected);
}

QTEST_MAIN(IconSelectDlgTest)
#include "IconSelectDlgTest.moc"
