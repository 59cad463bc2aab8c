#pragma once

#include <QButtonGroup>
#include <QColor>
#include <array>

#include "ControlIds.h"
#include "SecondaryDialog.h"

// The group icon catalogue's numbers 1 to 50 as a grid of buttons. A click marks one button
// and selects its number; OK hands the selection back. Number 0 (no icon) is not offered.
class CIconSelectDlg : public SecondaryDialog {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = TemplateId::kIconSelect;
    static constexpr int kFirstIconButtonId = ControlId::kFirstIconButton;
    static constexpr int kIconCount = 50;

    // Decodes the pictures the picker shows, once for the process, so that its first opening
    // does not wait for them.
    static void PreparePictures();
    static constexpr QColor kMarkColor{200, 200, 0};

    explicit CIconSelectDlg(QWidget* parent = nullptr);

    // Stays 0 ("none") until a click, so OK without a choice never hands back an unset
    // number: the editor then keeps the group's icon.
    int m_nSelected = 0;

    // Takes the mark off every icon button.
    void ClearHighlight();
    // Marks the button of icon number `n` (1 to 50) and selects it.
    void SelectIcon(int n);

protected:
    void AttachControls(DialogBuilder& builder) override;
    void OnInitDialog() override;

private:
    std::array<CIconButton, kIconCount> m_btnIcon;
    QButtonGroup m_grpIcons;
};
