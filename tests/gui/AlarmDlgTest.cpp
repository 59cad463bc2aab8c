/*
 * Drives CAlarmDlg with focus changes, keys and clicks, then checks its fields, labels, colours
 * and result members. Most tests open the dialog through Opened and go on while it is shown; three
 * run it with DoModal(), which blocks, so they first give OnNextModal a function that works the
 * dialog from inside. Text in a field and the number in m_nHour or m_nMinute are separate states,
 * and many checks are about when one is carried over to the other. The time comes from a
 * FakeClock, which makes the clock label predictable.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <memory>

#include "ActiveWindow.h"
#include "CAlarmDlg.h"
#include "FakeClock.h"
#include "ModalDriver.h"

namespace {

// The label's background while the alarm is on; kBlue is the one while it is off, and also the
// text colour of the clock label.
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

// The dialog opened as the main window opens it, shown and active so focus moves.
struct Opened {
    // Declared before the dialog, which is built with it and goes on reading it: members are
    // constructed in this order and destroyed in reverse, so the clock outlives its user.
    FakeClock clock{LocalTime{7, 5, 12}};
    CAlarmDlg dlg{nullptr, clock};

    // The values go into the members before Create(), as a caller hands them over. Showing is left
    // to Show(), so a test can read the geometry or install a watch before the first paint.
    Opened(int hour, int minute, int setAlarm) {
        dlg.m_nHour = hour;
        dlg.m_nMinute = minute;
        dlg.m_bSetAlarm = setAlarm;
        dlg.Create();
    }

    // Returns false when the window does not become active in time. Callers check this with
    // QVERIFY, because without an active window the fields get no focus events and the later
    // checks would mean nothing.
    bool Show() {
        dlg.show();
        SetActiveWindow(&dlg);
        return QTest::qWaitForWindowActive(&dlg);
    }

    // Gives null when the id belongs to a control of another class, as do the lookups below. Most
    // tests use the result unchecked, so the id must fit the kind of control asked for.
    QLineEdit* Field(int id) const { return qobject_cast<QLineEdit*>(dlg.Control(id)); }
    QLabel* Label(int id) const { return qobject_cast<QLabel*>(dlg.Control(id)); }
    QCheckBox* SetAlarm() const { return qobject_cast<QCheckBox*>(dlg.Control(1035)); }
    UpDownControl* Spin(int id) const { return qobject_cast<UpDownControl*>(dlg.Control(id)); }
    QString AlarmLabel() const { return Label(CAlarmDlg::kAlarmLabelId)->text(); }
    // The label's background, just inside its sunken edge.
    QColor AlarmBack() const {
        // grab() renders the label, so the colour read here is the one really drawn and not just
        // the one set in a palette.
        return Label(CAlarmDlg::kAlarmLabelId)->grab().toImage().pixelColor(2, 2);
    }
};

// Records a label's text at its first paint.
class FirstPaintWatch : public QObject {
public:
    // Keeps a reference to the caller's string, which therefore has to outlive the watch, and
    // should start out empty, since an empty string means that nothing was recorded yet.
    FirstPaintWatch(QLabel* label, QString& text) : m_label(label), m_text(text) {
        label->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // An event filter runs before the label handles the paint, so this is the text about to be
        // drawn. Once the string is filled, later paints leave it alone.
        if (watched == m_label && event->type() == QEvent::Paint && m_text.isEmpty())
            m_text = m_label->text();
        // False passes the event on, so the label still paints itself.
        return false;
    }

private:
    QLabel* m_label;
    QString& m_text;
};

// Answers the next message box and records its text.
void AnswerMessageBox(QString& text, bool& answered) {
    // Call this before the action that opens the box: the action does not return until the box is
    // closed. Both references are written later, so the variables behind them must still exist
    // then.
    OnNextModal(
        [&text](QWidget* modal) {
            // A modal widget of another class leaves text empty, which makes the caller's
            // comparison with the expected message fail.
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                text = box->text();
                box->accept();
            }
        },
        answered);
}

}  // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data fills the table for
// the slot it is named after, which then runs once for each row.
class AlarmDlgTest : public QObject {
    Q_OBJECT

private slots:
    void opensWithTheCallersValues_data();
    void opensWithTheCallersValues();
    void spinSitsAtItsFieldsRightEdge();
    void focusLossKeepsNumbersInRange_data();
    void focusLossKeepsNumbersInRange();
    void refusedFieldGetsTheLastNumberBack();
    void stepsWrapAndTheLabelFollows_data();
    void stepsWrapAndTheLabelFollows();
    void setAlarmChangesColourNotText();
    void clockShowsTheTimeFromTheFirstPaint();
    void keyboardAloneSetsTheAlarm();
    void okHandsBackOnlyNumbersInRange_data();
    void okHandsBackOnlyNumbersInRange();
    void refusedOkKeepsTheDialogAndTheClock();
    void escapeHandsBackNothing();
    void cleanup();
};

// Runs after each test and each row, even when a check failed. A failed QVERIFY or QCOMPARE
// returns from the test at once, so this cannot be left to the end of the test itself.
void AlarmDlgTest::cleanup() {
    CloseModals();
}

void AlarmDlgTest::opensWithTheCallersValues_data() {
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("setAlarm");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QColor>("back");
    QTest::newRow("off, 6:30") << 6 << 30 << 0 << "Launch at: 06:30" << kBlue;
    // Shows the two number formats apart: the minute field holds a plain "5", while the label pads
    // both numbers to "07:05".
    QTest::newRow("on, 7:05") << 7 << 5 << 1 << "Launch at: 07:05" << kRed;
    // With -4 the box must be checked and the label red, so the flag is tested against zero and
    // not against 1. Midnight also shows that a zero hour and minute are ordinary values.
    QTest::newRow("on as any non-zero, 0:00") << 0 << 0 << -4 << "Launch at: 00:00" << kRed;
    QTest::newRow("off, 23:59") << 23 << 59 << 0 << "Launch at: 23:59" << kBlue;
}

void AlarmDlgTest::opensWithTheCallersValues() {
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(int, setAlarm);
    QFETCH(QString, label);
    QFETCH(QColor, back);
    Opened o(hour, minute, setAlarm);
    QVERIFY(o.Show());
    QCOMPARE(o.dlg.windowTitle(), QStringLiteral("Set Timer"));
    QCOMPARE(o.Field(CAlarmDlg::kHourId)->text(), QString::number(hour));
    QCOMPARE(o.Field(CAlarmDlg::kMinuteId)->text(), QString::number(minute));
    QCOMPARE(o.SetAlarm()->isChecked(), setAlarm != 0);
    QCOMPARE(o.AlarmLabel(), label);
    QCOMPARE(o.AlarmBack(), back);
    const QImage image = o.Label(CAlarmDlg::kAlarmLabelId)->grab().toImage();
    QVERIFY(image.allGray() == false);
    // One pure white pixel anywhere proves the text colour. The whole image is searched, as the
    // place of the letters depends on the font, and both loops end once the flag is set.
    bool whiteText = false;
    for (int y = 0; y < image.height() && !whiteText; ++y)
        for (int x = 0; x < image.width() && !whiteText; ++x)
            whiteText = image.pixelColor(x, y) == QColor(Qt::white);
    QVERIFY(whiteText);
    // QFontInfo describes the font really in use, where QFont would only repeat what was asked
    // for.
    const QFontInfo font(o.Label(CAlarmDlg::kAlarmLabelId)->font());
    QCOMPARE(font.pixelSize(), 16);
    QVERIFY(font.bold());
    QCOMPARE(o.Label(CAlarmDlg::kTimeNowId)->palette().color(QPalette::WindowText), kBlue);
    // The first tab stop, the hour field, has the focus.
    QCOMPARE(o.dlg.focusWidget(), o.Field(CAlarmDlg::kHourId));
}

// The dialog is never shown here: the geometry is already settled once Create() has run.
void AlarmDlgTest::spinSitsAtItsFieldsRightEdge() {
    Opened o(6, 30, 0);
    for (auto [fieldId, spinId] : {std::pair{CAlarmDlg::kHourId, CAlarmDlg::kSpinHourId},
                                   std::pair{CAlarmDlg::kMinuteId, CAlarmDlg::kSpinMinuteId}}) {
        const QRect field = o.Field(fieldId)->geometry();
        const QRect spin = o.Spin(spinId)->geometry();
        QCOMPARE(o.Spin(spinId)->GetBuddy(), o.Field(fieldId));
        // QRect::right() is the last column inside the rectangle, so the arrows must begin one
        // further on, with neither gap nor overlap. A field at 10 with a width of 40 has right()
        // 49, and its arrows start at 50.
        QCOMPARE(spin.left(), field.right() + 1);
        QCOMPARE(spin.top(), field.top());
        QCOMPARE(spin.height(), field.height());
        QVERIFY(spin.width() > 0);
    }
}

// Each row changes one field of a dialog opened at 6:30, so the other half of the label keeps its
// old number: typing 30 as the hour gives "23:30", and 75 as the minute gives "06:59".
void AlarmDlgTest::focusLossKeepsNumbersInRange_data() {
    QTest::addColumn<int>("fieldId");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("label");
    QTest::newRow("hour 30") << CAlarmDlg::kHourId << "30"
                             << "23"
                             << "Launch at: 23:30";
    QTest::newRow("minute 75") << CAlarmDlg::kMinuteId << "75"
                               << "59"
                               << "Launch at: 06:59";
    QTest::newRow("hour -3") << CAlarmDlg::kHourId << "-3"
                             << "0"
                             << "Launch at: 00:30";
    QTest::newRow("minute -1") << CAlarmDlg::kMinuteId << "-1"
                               << "0"
                               << "Launch at: 06:00";
    // Blanks around a number are no reason to refuse it, but the field is rewritten without them.
    QTest::newRow("hour in range, blanks") << CAlarmDlg::kHourId << " 9 "
                                           << "9"
                                           << "Launch at: 09:30";
    // The upper limit itself is allowed and stays as typed.
    QTest::newRow("minute at the top") << CAlarmDlg::kMinuteId << "59"
                                       << "59"
                                       << "Launch at: 06:59";
}

void AlarmDlgTest::focusLossKeepsNumbersInRange() {
    QFETCH(int, fieldId);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, label);
    Opened o(6, 30, 0);
    QVERIFY(o.Show());
    QLineEdit* field = o.Field(fieldId);
    // The field must have the focus before the text goes in, or Tab would not make it lose the
    // focus, and that loss is what starts the reading and correcting.
    field->setFocus();
    field->setText(typed);
    QTest::keyClick(field, Qt::Key_Tab);
    // Without this check, a Tab that moved nothing would look like a fault in the range handling.
    QVERIFY(o.dlg.focusWidget() != field);
    QCOMPARE(field->text(), shown);
    QCOMPARE(o.AlarmLabel(), label);
}

void AlarmDlgTest::refusedFieldGetsTheLastNumberBack() {
    Opened o(6, 30, 0);
    QVERIFY(o.Show());
    QLineEdit* hour = o.Field(CAlarmDlg::kHourId);
    hour->setFocus();
    hour->clear();
    QString message;
    bool answered = false;
    // Arranged before the Tab because the box opens while that key is being handled, and
    // keyClick() returns only after it has closed.
    AnswerMessageBox(message, answered);
    QTest::keyClick(hour, Qt::Key_Tab);
    QVERIFY(answered);
    QCOMPARE(message, QStringLiteral("Geben Sie bitte eine ganze Zahl ein."));
    // The number put back is the last accepted one, here the 6 the dialog was opened with, and the
    // label never saw the empty field.
    QCOMPARE(hour->text(), QStringLiteral("6"));
    QCOMPARE(o.AlarmLabel(), QStringLiteral("Launch at: 06:30"));
    // Only one message: the focus leaving for the message box reads nothing more.
    QTest::qWait(20);
    // The short wait lets queued events run, so a second box opened late by them would be the
    // active modal widget here.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void AlarmDlgTest::stepsWrapAndTheLabelFollows_data() {
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("spinId");
    QTest::addColumn<QString>("how");  // "up", "down", "Up key", "Down key"
    QTest::addColumn<QString>("hourShown");
    QTest::addColumn<QString>("minuteShown");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("minuteTyped");  // typed into the minute field before the step
    const int h = CAlarmDlg::kSpinHourId;
    const int m = CAlarmDlg::kSpinMinuteId;
    QTest::newRow("hour up from 23") << 23 << 10 << h << "up"
                                     << "0"
                                     << "10"
                                     << "Launch at: 00:10"
                                     << "";
    QTest::newRow("hour down from 0") << 0 << 10 << h << "down"
                                      << "23"
                                      << "10"
                                      << "Launch at: 23:10"
                                      << "";
    QTest::newRow("hour up") << 6 << 10 << h << "up"
                             << "7"
                             << "10"
                             << "Launch at: 07:10"
                             << "";
    // A minute that wraps does not carry: 6:59 goes to 6:00, not 7:00. The next row checks the
    // same downwards, where 6:00 goes to 6:59 without taking an hour away.
    QTest::newRow("minute up from 59") << 6 << 59 << m << "up"
                                       << "6"
                                       << "0"
                                       << "Launch at: 06:00"
                                       << "";
    QTest::newRow("minute down from 0") << 6 << 0 << m << "down"
                                        << "6"
                                        << "59"
                                        << "Launch at: 06:59"
                                        << "";
    // The key rows send the arrow key to the edit field and not to the arrows beside it, so they
    // also check that the field passes the step on.
    QTest::newRow("hour Up key") << 9 << 5 << h << "Up key"
                                 << "10"
                                 << "5"
                                 << "Launch at: 10:05"
                                 << "";
    QTest::newRow("minute Down key from 0") << 9 << 0 << m << "Down key"
                                            << "9"
                                            << "59"
                                            << "Launch at: 09:59"
                                            << "";
    // The refused minute stops the exchange before the hour is read: the label follows the
    // arrows, while both fields get the last accepted numbers back.
    QTest::newRow("hour up, minute refused") << 6 << 30 << h << "up"
                                             << "6"
                                             << "30"
                                             << "Launch at: 07:30"
                                             << "x";
}

void AlarmDlgTest::stepsWrapAndTheLabelFollows() {
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(int, spinId);
    QFETCH(QString, how);
    QFETCH(QString, hourShown);
    QFETCH(QString, minuteShown);
    QFETCH(QString, label);
    QFETCH(QString, minuteTyped);
    Opened o(hour, minute, 1);
    QVERIFY(o.Show());
    QString message;
    bool answered = false;
    if (!minuteTyped.isEmpty()) {
        // Goes in by setText() while the hour field has the focus, so leaving the minute field
        // does not trigger the check; the step is meant to be the first to read the text.
        o.Field(CAlarmDlg::kMinuteId)->setText(minuteTyped);
        AnswerMessageBox(message, answered);
    }
    UpDownControl* spin = o.Spin(spinId);
    // The buddy is the edit field these arrows belong to, so the key rows reach the right field
    // from spinId alone.
    QLineEdit* field = spin->GetBuddy();
    QVERIFY(field != nullptr);
    if (how.endsWith("key")) {
        field->setFocus();
        QTest::keyClick(field, how.startsWith("Up") ? Qt::Key_Up : Qt::Key_Down);
    } else {
        // The upper or lower half of the arrows.
        const QPoint at(spin->width() / 2, how == "up" ? 2 : spin->height() - 3);
        // A click sent by QTest goes straight to the widget given, so the child under the point
        // has to be looked up first. With no position passed, mouseClick() presses that child's
        // middle, which leaves the choice between up and down to childAt().
        QTest::mouseClick(spin->childAt(at), Qt::LeftButton);
    }
    QCOMPARE(o.Field(CAlarmDlg::kHourId)->text(), hourShown);
    QCOMPARE(o.Field(CAlarmDlg::kMinuteId)->text(), minuteShown);
    QCOMPARE(o.AlarmLabel(), label);
    // Only the row with typed text arranges an answer, and there this proves that the box really
    // appeared.
    QCOMPARE(answered, !minuteTyped.isEmpty());
}

// Clicks the box twice, so the colour is checked both ways, from blue to red and back, while the
// label's text has to stay the same throughout.
void AlarmDlgTest::setAlarmChangesColourNotText() {
    Opened o(6, 30, 0);
    QVERIFY(o.Show());
    // A typed hour that never lost the focus is read but not written into the label.
    o.SetAlarm()->setFocus();
    // The focus is already on the check box, so this text causes no focus loss in the hour field.
    // The label must keep showing 06:30 although the field now says 8.
    o.Field(CAlarmDlg::kHourId)->setText("8");
    QTest::mouseClick(o.SetAlarm(), Qt::LeftButton);
    QCOMPARE(o.AlarmBack(), kRed);
    QCOMPARE(o.AlarmLabel(), QStringLiteral("Launch at: 06:30"));
    QTest::mouseClick(o.SetAlarm(), Qt::LeftButton);
    QCOMPARE(o.AlarmBack(), kBlue);
    QCOMPARE(o.AlarmLabel(), QStringLiteral("Launch at: 06:30"));
}

void AlarmDlgTest::clockShowsTheTimeFromTheFirstPaint() {
    Opened o(6, 30, 0);
    // What the clock label shows the first time it is drawn.
    QLabel* timeNow = o.Label(CAlarmDlg::kTimeNowId);
    QString firstPainted;
    // Installed before Show(), or the first paint could pass unseen.
    FirstPaintWatch watch(timeNow, firstPainted);
    QVERIFY(o.Show());
    // Paint events arrive through the event loop, so the check is repeated until one has been
    // seen.
    QTRY_VERIFY(!firstPainted.isEmpty());
    // The clock stands at 7:05:12, and the seconds are left out. A label filled only by a later
    // timer tick would fail here, as its first paint would show something else.
    QCOMPARE(firstPainted, QStringLiteral("Time now: 07:05"));
    // Nothing tells the dialog about the change: it has to notice by itself, which is why the
    // comparison below keeps trying for up to three seconds.
    o.clock.Set({23, 10, 0});
    QTRY_COMPARE_WITH_TIMEOUT(o.Label(CAlarmDlg::kTimeNowId)->text(),
                              QStringLiteral("Time now: 23:10"), 3000);
}

void AlarmDlgTest::keyboardAloneSetsTheAlarm() {
    FakeClock clock{LocalTime{7, 5, 12}};
    CAlarmDlg dlg(nullptr, clock);
    dlg.m_nHour = 6;
    dlg.m_nMinute = 30;
    bool driven = false;
    // Handed over before DoModal(), which runs the dialog's event loop and returns only when the
    // dialog has closed. The function works the dialog from within that loop.
    OnNextModal(
        [](QWidget* modal) {
            SetActiveWindow(modal);
            if (!QTest::qWaitForWindowActive(modal))
                return;
            // The hour field has the focus and its text selected, so typing replaces it.
            QTest::keyClicks(modal->focusWidget(), "7");
            // The focused widget is asked for anew after each Tab, so the test follows the
            // dialog's real tab order: hour, minute, check box.
            QTest::keyClick(modal->focusWidget(), Qt::Key_Tab);
            QLineEdit* minute = qobject_cast<QLineEdit*>(modal->focusWidget());
            // Null when Tab led to something other than an edit field; typing there would test the
            // wrong control.
            if (minute == nullptr)
                return;
            QTest::keyClicks(minute, "45");
            QTest::keyClick(minute, Qt::Key_Tab);
            // Space toggles the check box the second Tab led to, and Return then confirms the
            // dialog from there, without the mouse or a move to the OK button.
            QTest::keyClick(modal->focusWidget(), Qt::Key_Space);
            QTest::keyClick(modal->focusWidget(), Qt::Key_Return);
        },
        driven);
    // The cast gives both sides the same type, which QCOMPARE requires.
    QCOMPARE(dlg.DoModal(), int(CAlarmDlg::IDOK));
    QVERIFY(driven);
    QCOMPARE(dlg.m_nHour, 7);
    QCOMPARE(dlg.m_nMinute, 45);
    // The test never sets this member itself, so the 1 comes from the Space key.
    QCOMPARE(dlg.m_bSetAlarm, 1);
    // The clock must have stopped by the time DoModal() returns, although the dialog object still
    // exists.
    QVERIFY(!dlg.IsClockRunning());
}

void AlarmDlgTest::okHandsBackOnlyNumbersInRange_data() {
    QTest::addColumn<QString>("hourTyped");
    QTest::addColumn<QString>("minuteTyped");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::newRow("in range") << "12"
                              << "0" << 12 << 0;
    // Both numbers are too high at once and each is cut to its own limit, 30 to 23 and 75 to 59.
    QTest::newRow("above") << "30"
                           << "75" << 23 << 59;
    QTest::newRow("below") << "-5"
                           << "-1" << 0 << 0;
}

void AlarmDlgTest::okHandsBackOnlyNumbersInRange() {
    QFETCH(QString, hourTyped);
    QFETCH(QString, minuteTyped);
    QFETCH(int, hour);
    QFETCH(int, minute);
    FakeClock clock{LocalTime{7, 5, 12}};
    CAlarmDlg dlg(nullptr, clock);
    bool driven = false;
    // Capturing by reference works because DoModal() below runs the function while this scope, and
    // with it the fetched values, is still alive.
    OnNextModal(
        [&](QWidget* modal) {
            // The cast is unchecked: it relies on the next modal widget being the dialog that
            // DoModal() opens.
            auto* d = static_cast<CAlarmDlg*>(modal);
            auto* hourField = qobject_cast<QLineEdit*>(d->Control(CAlarmDlg::kHourId));
            auto* minuteField = qobject_cast<QLineEdit*>(d->Control(CAlarmDlg::kMinuteId));
            if (hourField == nullptr || minuteField == nullptr)
                return;
            // Both texts are set directly, so the numbers reach OK uncorrected, and OK itself has
            // to bring them into range.
            minuteField->setText(minuteTyped);
            hourField->setText(hourTyped);
            // Enter in the field: it never loses the focus before OK reads it.
            QTest::keyClick(hourField, Qt::Key_Return);
        },
        driven);
    QCOMPARE(dlg.DoModal(), int(CAlarmDlg::IDOK));
    QVERIFY(driven);
    QCOMPARE(dlg.m_nHour, hour);
    QCOMPARE(dlg.m_nMinute, minute);
}

void AlarmDlgTest::refusedOkKeepsTheDialogAndTheClock() {
    Opened o(6, 30, 1);
    // Changed after the dialog was created at 7:05, so the label can show 10:00 at the end only if
    // the dialog reads the clock again.
    o.clock.Set({10, 0, 0});
    QVERIFY(o.Show());
    // A valid minute beside a refused hour shows how far the exchange got: the minute is read
    // first and kept, then the hour stops it.
    o.Field(CAlarmDlg::kMinuteId)->setText("12");
    o.Field(CAlarmDlg::kHourId)->setText("x");
    QString message;
    bool answered = false;
    AnswerMessageBox(message, answered);
    // Returns only after the message box is answered, so the answer is arranged above.
    o.dlg.accept();
    QVERIFY(answered);
    QCOMPARE(message, QStringLiteral("Geben Sie bitte eine ganze Zahl ein."));
    QVERIFY(o.dlg.isVisible());
    // A rejected QDialog also has the result 0, so this alone would not prove that the dialog is
    // still open; the visibility check before it does.
    QCOMPARE(o.dlg.result(), 0);
    // The minute before the refused hour was taken; the hour was kept.
    QCOMPARE(o.dlg.m_nMinute, 12);
    QCOMPARE(o.dlg.m_nHour, 6);
    QVERIFY(o.dlg.IsClockRunning());
    QTRY_COMPARE_WITH_TIMEOUT(o.Label(CAlarmDlg::kTimeNowId)->text(),
                              QStringLiteral("Time now: 10:00"), 3000);
}

void AlarmDlgTest::escapeHandsBackNothing() {
    FakeClock clock{LocalTime{7, 5, 12}};
    CAlarmDlg dlg(nullptr, clock);
    dlg.m_nHour = 6;
    dlg.m_nMinute = 30;
    bool driven = false;
    int boxes = 0;
    OnNextModal(
        [&boxes](QWidget* modal) {
            SetActiveWindow(modal);
            if (!QTest::qWaitForWindowActive(modal))
                return;
            auto* d = static_cast<CAlarmDlg*>(modal);
            auto* hourField = qobject_cast<QLineEdit*>(d->Control(CAlarmDlg::kHourId));
            if (hourField == nullptr)
                return;
            // Clicked while both fields still hold valid numbers, because the click makes the
            // dialog read them. After the clear below, it would bring up the message box itself.
            qobject_cast<QAbstractButton*>(d->Control(CAlarmDlg::kSetAlarmId))->click();
            hourField->setFocus();
            // An empty field: closing must not read it and complain.
            hourField->clear();
            // Queued before Escape is pressed, so that it runs inside the event loop of any
            // message box the key brings up. It then counts the box and closes it, where the test
            // would otherwise hang.
            QTimer::singleShot(0, [&boxes] {
                if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    ++boxes;
                    QApplication::activeModalWidget()->close();
                }
            });
            QTest::keyClick(hourField, Qt::Key_Escape);
        },
        driven);
    // The result tells the caller to ignore the members, which the click may have changed.
    QCOMPARE(dlg.DoModal(), int(CAlarmDlg::IDCANCEL));
    QVERIFY(driven);
    // Gives the queued function time to run if it has not yet, and it must do so while boxes still
    // exists.
    QTest::qWait(10);
    QCOMPARE(boxes, 0);
    QVERIFY(!dlg.IsClockRunning());
    // The check box click read the fields into the dialog; the caller ignores them.
}

// Provides main() with a QApplication, which widgets need. The include after it brings in the code
// moc generates for the Q_OBJECT class, needed here because the class is declared in a source file
// and not in a header.
QTEST_MAIN(AlarmDlgTest)
#include "AlarmDlgTest.moc"
