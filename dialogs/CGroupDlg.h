#pragma once

#include <QCheckBox>
#include <QString>
#include <array>

#include "CIconButton.h"
#include "ClickableIcon.h"
#include "ControlIds.h"
#include "FileChooser.h"
#include "SecondaryDialog.h"

// The group editor: five program rows (picture, path, arguments, delete), the group's name,
// its icon and "Launch minimized". The caller fills the public members, runs DoModal() and
// copies them back only on IDOK; the sub-dialogs change the members only on their own OK.
class CGroupDlg : public SecondaryDialog {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = TemplateId::kGroup;
    static constexpr int kRows = 5;

    // Programs are chosen through `chooser`, which must outlive the dialog.
    CGroupDlg(QWidget* parent, FileChooser& chooser);

    // Does once for the process, ahead of time, what the first opening of an editor would
    // do only that once: an editor with one program is drawn off screen.
    static void PrepareFirstOpening(FileChooser& chooser);

    std::array<QString, kRows> m_strPath;
    std::array<QString, kRows> m_strArguments;
    QString m_strGroupName;
    int m_nGroupIcon = 0;
    int m_bShowMini = 0;  // "Launch minimized"

    void BrowseProgram(int nRow);
    void DeleteProgram(int nRow);
    void EditArguments(int nRow);
    void OnChangeName();
    void OnChangeIcon();

    // The controls, for tests and probes.
    CIconButton& PathButton(int nRow) { return m_btnPath[nRow]; }
    CIconButton& ArgsButton(int nRow) { return m_btnArgs[nRow]; }
    CIconButton& DeleteButton(int nRow) { return m_btnDelete[nRow]; }
    CIconButton& NameButton() { return m_btnName; }
    ClickableIcon& ProgramPicture(int nRow) { return m_icoProgram[nRow]; }
    ClickableIcon& GroupPicture() { return m_icoGroup; }
    QCheckBox& MinimizedCheck() { return m_chkMinimized; }

protected:
    void AttachControls(DialogBuilder& builder) override;
    void DoDataExchange(DataExchange& dx) override;
    void OnInitDialog() override;
    void OnOK() override;

private:
    void ShowGroupIcon(int nIcon);
    void ResetIconIfEmpty();
    // The row picture of a path: the empty slot, the generic file or the program's own.
    void ShowProgramPicture(int nRow);
    void SetCaption(const QString& name);
    // The spoken names of a row's buttons: its number and its program.
    void DescribeRow(int nRow);

    FileChooser& m_chooser;
    QCheckBox m_chkMinimized;
    ClickableIcon m_icoGroup;
    std::array<CIconButton, kRows> m_btnPath;
    std::array<CIconButton, kRows> m_btnDelete;
    CIconButton m_btnName;
    std::array<CIconButton, kRows> m_btnArgs;
    std::array<ClickableIcon, kRows> m_icoProgram;
};
