#include "CGroupDlg.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "CIconSelectDlg.h"
#include "CTextEntryDlg.h"
#include "ControlIds.h"
#include "DataExchange.h"
#include "DialogBuilder.h"
#include "GroupIcons.h"
#include "IconNames.h"
#include "ProgramFile.h"
#include "ResourceMap.h"

namespace {

constexpr unsigned kDeleteIcon = 131;
constexpr unsigned kEmptySlotIcon = 133;
constexpr unsigned kDocumentIcon = 227;

constexpr unsigned kTipDelete = 1;
constexpr unsigned kTipArguments = 2;
constexpr unsigned kTipPath = 3;
constexpr unsigned kTipName = 4;
constexpr unsigned kTipAccept = 6;

const QString kNoFile = QStringLiteral("...");

// The picture the desktop shows for a program: a theme icon by name, or an icon file named
// by a desktop entry. A program the desktop has no icon for gives a null icon.
QIcon ProgramIcon(const QString& path) {
    const QString name = ProgramFile::IconName(path);
    if (name.isEmpty())
        return {};
    if (QFileInfo(name).isAbsolute())
        return QFileInfo::exists(name) ? QIcon(name) : QIcon();
    return QIcon::fromTheme(name);
}

}  // namespace

CGroupDlg::CGroupDlg(QWidget* parent, FileChooser& chooser)
    : SecondaryDialog(kTemplateId, parent), m_chooser(chooser) {}

void CGroupDlg::PrepareFirstOpening(FileChooser& chooser) {
    // The picture of a file that is no program; the editor below shows the other two kinds.
    LoadVelkorIcon(kDocumentIcon);
    CGroupDlg dlg(nullptr, chooser);
    // A program of its own reads the icon theme, as a row with any program does.
    dlg.m_strPath[0] = QCoreApplication::applicationFilePath();
    dlg.DrawOffScreen();
}

void CGroupDlg::AttachControls(DialogBuilder& builder) {
    builder.attach(ControlId::kGroupMinimized, &m_chkMinimized);
    builder.attach(ControlId::kGroupIcon, &m_icoGroup);
    for (int r = 0; r < kRows; ++r) {
        builder.attach(ControlId::kGroupPath[r], &m_btnPath[r]);
        builder.attach(ControlId::kGroupDelete[r], &m_btnDelete[r]);
        builder.attach(ControlId::kGroupArgs[r], &m_btnArgs[r]);
        builder.attach(ControlId::kGroupPicture[r], &m_icoProgram[r]);
    }
    builder.attach(ControlId::kGroupName, &m_btnName);

    for (int r = 0; r < kRows; ++r) {
        connect(&m_btnPath[r], &QAbstractButton::clicked, this, [this, r] { BrowseProgram(r); });
        connect(&m_btnDelete[r], &QAbstractButton::clicked, this, [this, r] { DeleteProgram(r); });
    }
    connect(&m_btnName, &QAbstractButton::clicked, this, &CGroupDlg::OnChangeName);
    for (int r = 0; r < kRows; ++r)
        connect(&m_btnArgs[r], &QAbstractButton::clicked, this, [this, r] { EditArguments(r); });
    connect(&m_icoGroup, &ClickableIcon::clicked, this, &CGroupDlg::OnChangeIcon);
}

void CGroupDlg::DoDataExchange(DataExchange& dx) {
    dx.Check(ControlId::kGroupMinimized, m_bShowMini);
}

void CGroupDlg::OnInitDialog() {
    SecondaryDialog::OnInitDialog();
    SetCaption(m_strGroupName);
    ShowGroupIcon(m_nGroupIcon);
    m_icoGroup.setToolTip(tr("Click to change Icon"));
    m_chkMinimized.setToolTip(tr("Check to activate programs minimized"));
    // Without a tab stop the icon could only be changed with a mouse: the keyboard reaches
    // it right after the name, the other control of the "Change Icon and Name" box.
    m_icoGroup.setFocusPolicy(Qt::StrongFocus);
    QWidget::setTabOrder(&m_btnName, &m_icoGroup);

    for (int r = 0; r < kRows; ++r) {
        // Only a file that can be read shows its title; anything else keeps "...".
        QFile file(m_strPath[r]);
        const bool readable = !m_strPath[r].isEmpty() && file.open(QIODevice::ReadOnly);
        file.close();
        m_btnPath[r].setText(readable ? ProgramFile::Title(m_strPath[r]) : kNoFile);
        ShowProgramPicture(r);
    }

    m_btnOK.SetTipText(kTipAccept, true);
    for (int r = 0; r < kRows; ++r) {
        m_btnDelete[r].LoadIconPair(kDeleteIcon, 0);
        m_btnDelete[r].SetTipText(kTipDelete, true);
        m_btnArgs[r].SetTipText(kTipArguments, true);
        m_btnPath[r].SetTipText(kTipPath, true);
    }
    m_btnName.SetTipText(kTipName, true);
    for (int r = 0; r < kRows; ++r)
        DescribeRow(r);
}

void CGroupDlg::DescribeRow(int nRow) {
    // The five rows look alike but for their place and title; a screen reader says both.
    const QString& path = m_strPath[nRow];
    QString program = m_btnPath[nRow].text();
    if (path.isEmpty())
        program = tr("empty");
    else if (program == kNoFile)
        program = QFileInfo(path).fileName();
    //: Spoken names of a program row's buttons: %1 is the row's number, %2 the program.
    m_btnPath[nRow].setAccessibleName(tr("Program %1: %2").arg(nRow + 1).arg(program));
    m_btnArgs[nRow].setAccessibleName(tr("Arguments of program %1: %2").arg(nRow + 1).arg(program));
    m_btnDelete[nRow].setAccessibleName(tr("Delete program %1: %2").arg(nRow + 1).arg(program));
}

void CGroupDlg::SetCaption(const QString& name) {
    setWindowTitle(name);
    m_btnName.setText(name);
}

void CGroupDlg::ShowProgramPicture(int nRow) {
    const QString& path = m_strPath[nRow];
    if (path.isEmpty())
        m_icoProgram[nRow].SetIcon(LoadVelkorIcon(kEmptySlotIcon));
    else if (!ProgramFile::IsProgram(path))
        m_icoProgram[nRow].SetIcon(LoadVelkorIcon(kDocumentIcon));
    else
        m_icoProgram[nRow].SetIcon(ProgramIcon(path));
}

void CGroupDlg::ShowGroupIcon(int nIcon) {
    const unsigned id = GetGroupIconId(nIcon);
    if (id == 0)
        return;
    m_icoGroup.SetIcon(LoadVelkorIcon(id));
    m_icoGroup.setAccessibleName(tr("Group icon: %1").arg(LoadVelkorIconName(id)));
}

void CGroupDlg::ResetIconIfEmpty() {
    for (const QString& path : m_strPath) {
        if (!path.isEmpty())
            return;
    }
    m_nGroupIcon = 0;
    ShowGroupIcon(0);
}

void CGroupDlg::BrowseProgram(int nRow) {
    const QString chosen = m_chooser.GetProgram(this, m_strPath[nRow]);
    if (chosen.isEmpty())
        return;
    m_strPath[nRow] = chosen;
    m_btnPath[nRow].setText(ProgramFile::ChosenTitle(chosen));
    ShowProgramPicture(nRow);
    DescribeRow(nRow);
    // The check box is not refilled from m_bShowMini here, so a tick changed before
    // browsing survives until OK.
}

void CGroupDlg::DeleteProgram(int nRow) {
    m_strPath[nRow].clear();
    m_btnPath[nRow].setText(kNoFile);
    ShowProgramPicture(nRow);
    DescribeRow(nRow);
    ResetIconIfEmpty();
}

void CGroupDlg::EditArguments(int nRow) {
    CTextEntryDlg dlg(this);
    dlg.m_bArguments = true;
    dlg.m_strText = m_strArguments[nRow];
    if (dlg.DoModal() == IDOK)
        m_strArguments[nRow] = dlg.m_strText;
}

void CGroupDlg::OnChangeName() {
    CTextEntryDlg dlg(this);
    dlg.m_strText = m_strGroupName;
    if (dlg.DoModal() != IDOK)
        return;
    m_strGroupName = dlg.m_strText;
    SetCaption(m_strGroupName);
}

void CGroupDlg::OnChangeIcon() {
    CIconSelectDlg dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    // Confirmed without a click the picker hands back 0, "none": the group keeps its icon
    // rather than storing a number the catalogue does not offer.
    if (dlg.m_nSelected <= kGroupIconFirst || dlg.m_nSelected > kGroupIconLast)
        return;
    m_nGroupIcon = dlg.m_nSelected;
    ShowGroupIcon(m_nGroupIcon);
}

void CGroupDlg::OnOK() {
    for (int r = 0; r < kRows; ++r) {
        if (m_strPath[r].isEmpty())
            m_strArguments[r].clear();
    }
    ResetIconIfEmpty();
    SecondaryDialog::OnOK();
}
