/*
 * Checks whole-number parsing and a resource-built dialog, using a small subclass with two number
 * fields and a check box. Member values go out to the controls when the dialog is built, and come
 * back through the same DoDataExchange when UpdateData(true) runs or OK is accepted. Calls that
 * open a modal window block, so the callback that drives it is queued with OnNextModal first and
 * its flag is checked afterwards to prove that it ran.
 */
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

#include "CIconButton.h"
#include "DataExchange.h"
#include "ModalDriver.h"
#include "PaintCounter.h"
#include "ResourceMap.h"
#include "SecondaryDialog.h"
#include "WholeNumber.h"

namespace {

// The alarm template's two number fields and its check box, exchanged minute first as
// the alarm dialog does, so a refused minute keeps the hour from being read.
class NumbersDialog : public SecondaryDialog {
public:
    NumbersDialog() : SecondaryDialog(225) {}
    int m_nMinute = 0;
    int m_nHour = 0;
    int m_bFlag = 0;

protected:
    // The check box comes first, so its value is already taken when a refused minute ends the
    // exchange. refusedFieldStopsTheExchangeThere() depends on this order.
    void DoDataExchange(DataExchange& dx) override {
        dx.Check(1035, m_bFlag);
        dx.Int(1033, m_nMinute);
        dx.Int(1037, m_nHour);
    }
};

// Gives null, after a warning with the id, when the control is absent or is not a line edit, so
// callers have to test the result.
QLineEdit* Field(SecondaryDialog& dlg, int id) {
    auto* edit = qobject_cast<QLineEdit*>(dlg.Control(id));
    if (edit == nullptr)
        qWarning("no edit field %d", id);
    return edit;
}

}  // namespace

class SecondaryDialogTest : public QObject {
    Q_OBJECT

private slots:
    void parsesWholeNumbers_data();
    void parsesWholeNumbers();
    void okButtonShowsItsIconAndCaption();
    void enterConfirmsAndEscapeCancels_data();
    void enterConfirmsAndEscapeCancels();
    void refusedFieldStopsTheExchangeThere();
    void drawnOffScreenWithoutAWindow();
    void cleanup();
};

// Qt Test runs this after each test function and each data row, so a modal left open by a failed
// check cannot disturb the next one.
void SecondaryDialogTest::cleanup() {
    CloseModals();
}

void SecondaryDialogTest::parsesWholeNumbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "42" << true << 42;
    QTest::newRow("blanks and tabs around") << " \t7 \t" << true << 7;
    QTest::newRow("negative") << "-3" << true << -3;
    QTest::newRow("plus sign") << "+5" << true << 5;
    QTest::newRow("zero padded") << "007" << true << 7;
    // Both int limits are accepted, while 2147483648, one past the top, is refused further down
    // instead of wrapping round.
    QTest::newRow("lowest int") << "-2147483648" << true << INT_MIN;
    QTest::newRow("highest int") << "2147483647" << true << INT_MAX;
    // The 0 in the refused rows is only a filler: parsesWholeNumbers() does not use it when
    // accepted is false.
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("blanks only") << "   " << false << 0;
    QTest::newRow("sign only") << "-" << false << 0;
    QTest::newRow("trailing letter") << "12a" << false << 0;
    QTest::newRow("inner blank") << "1 2" << false << 0;
    QTest::newRow("decimal point") << "1.5" << false << 0;
    QTest::newRow("too large") << "2147483648" << false << 0;
    QTest::newRow("far too large") << "99999999999999999999" << false << 0;
}

void SecondaryDialogTest::parsesWholeNumbers() {
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(int, value);
    // No row expects -99, so finding it again shows that a refusal left the output alone: "12a"
    // must give false and parsed must still be -99.
    int parsed = -99;
    QCOMPARE(ParseWholeNumber(text, parsed), accepted);
    QCOMPARE(parsed, accepted ? value : -99);
}

void SecondaryDialogTest::okButtonShowsItsIconAndCaption() {
    NumbersDialog dlg;
    dlg.Create();
    auto* ok = qobject_cast<CIconButton*>(dlg.Control(SecondaryDialog::kOkButtonId));
    QVERIFY(ok != nullptr);
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QVERIFY(!ok->GetActiveIcon().isNull());
    // Compares rendered pixels, so the check does not depend on both icons sharing one QIcon.
    QCOMPARE(ok->GetActiveIcon().pixmap(32, 32).toImage(),
             LoadVelkorIcon(SecondaryDialog::kOkIconId).pixmap(32, 32).toImage());
    QVERIFY(dlg.parentWidget() == nullptr);
}

void SecondaryDialogTest::drawnOffScreenWithoutAWindow() {
    NumbersDialog fresh;
    // Create() was not called here, so drawing has to build the controls itself.
    fresh.DrawOffScreen();
    QVERIFY2(fresh.Control(SecondaryDialog::kOkButtonId) != nullptr, "drawn before it was built");

    NumbersDialog dlg;
    dlg.Create();
    PaintCounter dialogPaints(&dlg);
    PaintCounter okPaints(dlg.Control(SecondaryDialog::kOkButtonId));
    // Taken when both dialogs already exist, so a difference in size can only come from the draw
    // below.
    const QWidgetList before = QApplication::topLevelWidgets();
    dlg.DrawOffScreen();
    QCOMPARE(dialogPaints.count, 1);
    QCOMPARE(okPaints.count, 1);
    // Nothing reached the screen: no window was made, not even for a moment.
    QVERIFY(!dlg.isVisible());
    QVERIFY(dlg.windowHandle() == nullptr);
    QCOMPARE(QApplication::topLevelWidgets().size(), before.size());
}

void SecondaryDialogTest::enterConfirmsAndEscapeCancels_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("hour");
    // The hour starts at 4 and the field is set to 9 in both rows: Enter brings 9 back into
    // m_nHour, Escape leaves the 4.
    QTest::newRow("Enter") << int(Qt::Key_Return) << SecondaryDialog::IDOK << 9;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << SecondaryDialog::IDCANCEL << 4;
}

void SecondaryDialogTest::enterConfirmsAndEscapeCancels() {
    QFETCH(int, key);
    QFETCH(int, result);
    QFETCH(int, hour);
    NumbersDialog dlg;
    dlg.m_nHour = 4;
    bool driven = false;
    // Queued before DoModal(), which returns only once the dialog has closed; the key sent at the
    // end of the callback is what closes it.
    OnNextModal(
        [key](QWidget* modal) {
            auto* hourField =
                qobject_cast<QLineEdit*>(static_cast<SecondaryDialog*>(modal)->Control(1037));
            if (hourField == nullptr)
                return;
            QCOMPARE(hourField->text(), QStringLiteral("4"));
            hourField->setText(QStringLiteral("9"));
            QTest::keyClick(hourField, Qt::Key(key));
        },
        driven);
    QCOMPARE(dlg.DoModal(), result);
    QVERIFY(driven);
    QCOMPARE(dlg.m_nHour, hour);
}

// Puts an unreadable minute between two readable values, so the members show how far the exchange
// got: the flag goes from 0 to 1, the minute stays 10, and the hour stays 5 although its field
// says 8.
void SecondaryDialogTest::refusedFieldStopsTheExchangeThere() {
    NumbersDialog dlg;
    dlg.m_nMinute = 10;
    dlg.m_nHour = 5;
    dlg.Create();
    QLineEdit* minute = Field(dlg, 1033);
    QLineEdit* hour = Field(dlg, 1037);
    QVERIFY(minute && hour);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));

    static_cast<QAbstractButton*>(dlg.Control(1035))->setChecked(true);
    minute->setText(QStringLiteral("x1"));
    hour->setText(QStringLiteral("8"));

    QString message;
    bool answered = false;
    OnNextModal(
        [&message](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (box == nullptr)
                return;
            message = box->text();
            box->accept();
        },
        answered);
    QVERIFY(!dlg.UpdateData(true));
    QVERIFY(answered);
    QCOMPARE(message, QStringLiteral("Geben Sie bitte eine ganze Zahl ein."));
    // Read before the refused field: taken. The refused one and those after it: kept.
    QCOMPARE(dlg.m_bFlag, 1);
    QCOMPARE(dlg.m_nMinute, 10);
    QCOMPARE(dlg.m_nHour, 5);
    // The refused field gets the focus with its whole text selected, so the next typing replaces
    // it.
    QCOMPARE(dlg.focusWidget(), minute);
    QCOMPARE(minute->selectedText(), QStringLiteral("x1"));

    // OK with the field still refused keeps the dialog open.
    answered = false;
    // The flag was cleared first because the earlier box had set it; otherwise a missing second
    // refusal would go unnoticed.
    OnNextModal([](QWidget* modal) { modal->close(); }, answered);
    dlg.accept();
    QVERIFY(answered);
    QVERIFY(dlg.isVisible());
    // 0 is QDialog's starting result but also its value for a rejected dialog, so this check needs
    // the isVisible() check before it.
    QCOMPARE(dlg.result(), 0);
}

QTEST_MAIN(SecondaryDialogTest)
#include "SecondaryDialogTest.moc"
