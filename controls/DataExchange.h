#pragma once

#include <QString>

class QWidget;

// One pass of moving values between a dialog's members and its controls, in either
// direction. The pass stops at the first field the user must correct: that field gets the
// focus with its text selected, members exchanged before it keep their new values, and
// every later call of the pass does nothing.
class DataExchange {
public:
    DataExchange(QWidget* dialog, bool saveAndValidate);

    bool IsSaving() const { return m_bSaveAndValidate; }
    bool Failed() const { return m_bFailed; }

    // The text of an edit field, a label or a button.
    void Text(int controlId, QString& value);
    // A whole number in an edit field, as signed decimal with blanks or tabs around it;
    // anything else is refused with a message box.
    void Int(int controlId, int& value);
    // The state of a check box: non-zero when ticked.
    void Check(int controlId, int& value);
    void Check(int controlId, bool& value);

    // The message shown when a field does not hold a whole number.
    static QString IntRefusedMessage();

private:
    QWidget* Control(int controlId) const;
    void Refuse(QWidget* control, const QString& message);

    QWidget* m_dialog;
    bool m_bSaveAndValidate;
    bool m_bFailed = false;
};
