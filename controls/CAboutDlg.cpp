#include "CAboutDlg.h"

#include "DialogBuilder.h"

CAboutDlg::CAboutDlg(Opener& opener, QWidget* parent)
    : SecondaryDialog(kTemplateId, parent), m_link(opener) {}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::AttachControls(DialogBuilder& builder) {
    builder.attach(kLinkId, &m_link);
}

void CAboutDlg::OnInitDialog() {
    m_link.PreSubclassWindow();
    SecondaryDialog::OnInitDialog();
    // OK keeps the first focus; Tab goes on to the link.
    QWidget::setTabOrder(&m_btnOK, &m_link);
}
