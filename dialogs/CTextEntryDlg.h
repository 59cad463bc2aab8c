#pragma once

#include <QString>

#include "ControlIds.h"
#include "SecondaryDialog.h"

// One line of text: a group's name, or the argument string of one program. The two modes
// differ only in the caption. OK hands the field back exactly as typed.
class CTextEntryDlg : public SecondaryDialog {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = TemplateId::kTextEntry;
    static constexpr int kTextId = ControlId::kTextEntryText;

    explicit CTextEntryDlg(QWidget* parent = nullptr);

    bool m_bArguments = false;
    QString m_strText;

protected:
    void DoDataExchange(DataExchange& dx) override;
    void OnInitDialog() override;
};
