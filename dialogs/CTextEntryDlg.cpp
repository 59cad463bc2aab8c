/*
 * Binds one text field to m_strText; m_bArguments is read only during initialisation, so callers
 * set it before DoModal().
 */
#include "CTextEntryDlg.h"

#include "DataExchange.h"

CTextEntryDlg::CTextEntryDlg(QWidget* parent) : SecondaryDialog(kTemplateId, parent) {}

void CTextEntryDlg::DoDataExchange(DataExchange& dx) {
    dx.Text(kTextId, m_strText);
}

void CTextEntryDlg::OnInitDialog() {
    SecondaryDialog::OnInitDialog();
    if (m_bArguments)
        setWindowTitle(tr("Enter File Arguments:"));
}
