#pragma once

#include "CHyperLink.h"
#include "ControlIds.h"
#include "SecondaryDialog.h"

// "Info about": the program's name and version, its picture and the link to its home page.
// Holds no state; every box starts with the link not yet followed.
class CAboutDlg : public SecondaryDialog {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = TemplateId::kAbout;
    static constexpr int kLinkId = ControlId::kAboutLink;

    // Links open through `opener`, which outlives the box.
    explicit CAboutDlg(Opener& opener, QWidget* parent = nullptr);
    ~CAboutDlg() override;

    CHyperLink& Link() { return m_link; }

protected:
    void AttachControls(DialogBuilder& builder) override;
    void OnInitDialog() override;

private:
    CHyperLink m_link;
};
