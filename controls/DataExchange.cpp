/*
 * Moves values between a dialog's members and its controls, one call per field, with the direction
 * fixed at construction. Each call looks up its control by number, then either reads it into the
 * member or writes the member to it. Refusing an entry sets a flag that later calls test before
 * their lookup, so the order of calls decides which bad field is reported first.
 */
#include "DataExchange.h"

#include "DialogBuilder.h"
#include "WholeNumber.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

namespace {

QString ControlText(QWidget* control) {
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text();
    return control->property("text").toString();
}

void SetControlText(QWidget* control, const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else
        control->setProperty("text", text);
}

}  // namespace

DataExchange::DataExchange(QWidget* dialog, bool saveAndValidate)
    : m_dialog(dialog), m_bSaveAndValidate(saveAndValidate) {}

// A missing control is logged and yields null; callers then return with the member unchanged, and
// the pass does not count as failed.
QWidget* DataExchange::Control(int controlId) const {
    QWidget* control = DialogBuilder::findControl(m_dialog, controlId);
    if (control == nullptr)
        qWarning("DataExchange: no control %d", controlId);
    return control;
}

void DataExchange::Text(int controlId, QString& value) {
    QWidget* control = m_bFailed ? nullptr : Control(controlId);
    if (control == nullptr)
        return;
    if (m_bSaveAndValidate)
        value = ControlText(control);
    else
        SetControlText(control, value);
}

void DataExchange::Int(int controlId, int& value) {
    QWidget* control = m_bFailed ? nullptr : Control(controlId);
    if (control == nullptr)
        return;
    if (!m_bSaveAndValidate) {
        SetControlText(control, QString::number(value));
        return;
    }
    // Parsing goes into a local, so a refused entry leaves the member at its old value.
    int parsed = 0;
    if (ParseWholeNumber(ControlText(control), parsed))
        value = parsed;
    else
        Refuse(control, IntRefusedMessage());
}

void DataExchange::Check(int controlId, int& value) {
    QWidget* control = m_bFailed ? nullptr : Control(controlId);
    // The cast of a null pointer is null too, so a failed pass, a missing control and one that is
    // not a button all end at the same test.
    auto* box = qobject_cast<QAbstractButton*>(control);
    if (box == nullptr)
        return;
    if (m_bSaveAndValidate)
        value = box->isChecked() ? 1 : 0;
    else
        box->setChecked(value != 0);
}

void DataExchange::Check(int controlId, bool& value) {
    // Starting from the current value means a call that exchanges nothing hands the same value
    // back.
    int state = value ? 1 : 0;
    Check(controlId, state);
    value = state != 0;
}

QString DataExchange::IntRefusedMessage() {
    // Not translated: these German words are the program's own in every language.
    return QStringLiteral("Geben Sie bitte eine ganze Zahl ein.");
}

void DataExchange::Refuse(QWidget* control, const QString& message) {
    m_bFailed = true;
    // The box blocks until it is dismissed; focus is set afterwards so that it ends up in the
    // refused field.
    QMessageBox::warning(m_dialog, QApplication::applicationName(), message);
    control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
}
