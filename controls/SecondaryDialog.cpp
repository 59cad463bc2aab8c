/*
 * Builds a modal dialog from a template on first use and moves values between members and controls
 * around its run. Create attaches the widgets, builds the layout and calls OnInitDialog, which
 * fills the controls. Confirming reads them back through UpdateData, and a refused field leaves
 * the dialog open. The accept and reject slots only forward to the OnOK and OnCancel hooks, which
 * close through EndDialog.
 */
#include "SecondaryDialog.h"

#include "DataExchange.h"
#include "DialogBuilder.h"

#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

SecondaryDialog::SecondaryDialog(unsigned templateId, QWidget* parent)
    : QDialog(parent), m_templateId(templateId) {}

SecondaryDialog::~SecondaryDialog() = default;

// Kept out of the constructor because it calls virtual hooks, which from there would not reach the
// subclass's overrides.
void SecondaryDialog::Create() {
    if (m_bCreated)
        return;
    // Set before the hooks run, so a Create() reached from one of them returns at once instead of
    // building twice.
    m_bCreated = true;
    DialogBuilder builder(this);
    builder.attach(kOkButtonId, &m_btnOK);
    AttachControls(builder);
    builder.build(m_templateId);
    connect(&m_btnOK, &QAbstractButton::clicked, this, &SecondaryDialog::accept);
    OnInitDialog();
}

void SecondaryDialog::DrawOffScreen() {
    Create();
    QPixmap picture = grab();
    // The texts a dialog shows later, a program's title or a group's name, are mostly
    // made of these.
    QString letters;
    for (char16_t c = u' '; c <= u'~'; ++c)
        letters += QChar(c);
    QPainter painter(&picture);
    painter.setFont(font());
    painter.drawText(picture.rect(), Qt::TextWrapAnywhere, letters);
}

int SecondaryDialog::DoModal() {
    Create();
    return exec();
}

bool SecondaryDialog::UpdateData(bool bSaveAndValidate) {
    DataExchange dx(this, bSaveAndValidate);
    DoDataExchange(dx);
    return !dx.Failed();
}

QWidget* SecondaryDialog::Control(int id) const {
    return DialogBuilder::findControl(this, id);
}

void SecondaryDialog::accept() {
    OnOK();
}

void SecondaryDialog::reject() {
    OnCancel();
}

void SecondaryDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A field that gets the first focus comes up with its text selected, so typing replaces
    // it, as when it is reached with Tab.
    QWidget* first = focusWidget();
    // The focus chain is a ring, so the walk ends when it comes back to the dialog; with no
    // suitable widget, first stays null and nothing is selected.
    for (QWidget* w = nextInFocusChain(); first == nullptr && w != this;
         w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this))
            first = w;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(first)) {
        edit->setFocus(Qt::TabFocusReason);
        edit->selectAll();
    }
}

void SecondaryDialog::AttachControls(DialogBuilder&) {}

void SecondaryDialog::DoDataExchange(DataExchange&) {}

void SecondaryDialog::OnInitDialog() {
    UpdateData(false);
    m_btnOK.LoadIconPair(kOkIconId, 0);
}

void SecondaryDialog::OnOK() {
    if (UpdateData(true))
        EndDialog(IDOK);
}

void SecondaryDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void SecondaryDialog::EndDialog(int result) {
    // Calls the base class directly: accept() here would run OnOK again, which would lead back to
    // this method.
    QDialog::done(result);
}
