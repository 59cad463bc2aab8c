#include "CIconSelectDlg.h"

#include "DialogBuilder.h"
#include "GroupIcons.h"
#include "ResourceMap.h"

CIconSelectDlg::CIconSelectDlg(QWidget* parent) : SecondaryDialog(kTemplateId, parent) {}

void CIconSelectDlg::PreparePictures() {
    // The icons are cached once loaded; the buttons take them from there.
    for (int n = 1; n <= kIconCount; ++n)
        LoadVelkorIcon(GetGroupIconId(n));
}

void CIconSelectDlg::AttachControls(DialogBuilder& builder) {
    for (int i = 0; i < kIconCount; ++i)
        builder.attach(kFirstIconButtonId + i, &m_btnIcon[i]);
}

void CIconSelectDlg::OnInitDialog() {
    SecondaryDialog::OnInitDialog();
    for (int i = 0; i < kIconCount; ++i) {
        const int n = i + 1;
        m_btnIcon[i].LoadIconPair(GetGroupIconId(n), 0);
        connect(&m_btnIcon[i], &QAbstractButton::clicked, this, [this, n] { SelectIcon(n); });
    }
}

void CIconSelectDlg::ClearHighlight() {
    // The buttons' default face, as the system colour reads at this moment.
    for (CIconButton& button : m_btnIcon) {
        button.ResetHoverBackColor(1);
        button.ResetNormalBackColor(1);
    }
}

void CIconSelectDlg::SelectIcon(int n) {
    if (n < 1 || n > kIconCount)
        return;
    ClearHighlight();
    CIconButton& button = m_btnIcon[n - 1];
    button.SetHoverBackColor(kMarkColor, 1);
    button.SetNormalBackColor(kMarkColor, 1);
    m_nSelected = n;
}
