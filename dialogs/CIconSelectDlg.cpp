#include "CIconSelectDlg.h"

#include "DialogBuilder.h"
#include "GroupIcons.h"
#include "IconNames.h"
#include "ResourceMap.h"

CIconSelectDlg::CIconSelectDlg(QWidget* parent) : SecondaryDialog(kTemplateId, parent) {
    // Only for the arrow keys: the buttons are not checkable, so the group checks nothing.
    m_grpIcons.setExclusive(false);
}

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
        // The pictures have no caption or tip; a screen reader says what each one shows.
        m_btnIcon[i].setAccessibleName(LoadVelkorIconName(GetGroupIconId(n)));
        connect(&m_btnIcon[i], &QAbstractButton::clicked, this, [this, n] { SelectIcon(n); });
        // In one group the arrow keys move through the grid by rows and columns, and stop
        // at its edges instead of wandering off to the OK button.
        m_grpIcons.addButton(&m_btnIcon[i], n);
    }
}

void CIconSelectDlg::ClearHighlight() {
    // The buttons' default face, as the system colour reads at this moment.
    for (CIconButton& button : m_btnIcon) {
        button.ResetHoverBackColor(true);
        button.ResetNormalBackColor(true);
        button.setAccessibleDescription(QString());
    }
}

void CIconSelectDlg::SelectIcon(int n) {
    if (n < 1 || n > kIconCount)
        return;
    ClearHighlight();
    CIconButton& button = m_btnIcon[n - 1];
    button.SetHoverBackColor(kMarkColor, true);
    button.SetNormalBackColor(kMarkColor, true);
    // The mark is a colour; the selection is also said.
    button.setAccessibleDescription(tr("selected"));
    m_nSelected = n;
}
