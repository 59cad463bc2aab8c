#include "CVelkorDlg.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QTimerEvent>
#include <QWindow>

#include "AutostartEntry.h"
#include "CAboutDlg.h"
#include "CAlarmDlg.h"
#include "CGroupDlg.h"
#include "CIconSelectDlg.h"
#include "ControlIds.h"
#include "DialogBuilder.h"
#include "GroupIcons.h"
#include "GroupStart.h"
#include "MenuResource.h"
#include "MulDiv.h"
#include "PopupMenu.h"
#include "ResourceMap.h"
#include "Settings.h"
#include "ShellOpenFactory.h"
#include "SystemClock.h"
#include "TickPhase.h"

namespace {

constexpr unsigned kProgramIcon = 128;
constexpr unsigned kTrayIcon = 224;
constexpr unsigned kTrayCallbackMessage = 1124;  // WM_USER + 100
constexpr unsigned kLaunchIcon = 132;
constexpr unsigned kTipEditGroup = 7;
constexpr unsigned kTipLaunchGroup = 8;
constexpr unsigned kTipSetTimer = 9;

constexpr QColor kAlarmOnText{255, 0, 0};
constexpr QColor kAlarmOnHoverText{255, 100, 100};
constexpr QColor kAlarmOffText{0, 0, 255};
constexpr QColor kAlarmOffHoverText{100, 100, 255};

}  // namespace

CVelkorDlg::CVelkorDlg(QWidget* parent, const LocalClock* clock, ShellOpen* shell,
                       SoundOutput* sound)
    : QDialog(parent), m_hIcon(LoadVelkorIcon(kProgramIcon)), m_wavePlayer(sound) {
    if (clock == nullptr) {
        m_ownClock = std::make_unique<SystemClock>();
        clock = m_ownClock.get();
    }
    if (shell == nullptr) {
        m_ownShell = MakeDesktopShellOpen();
        shell = m_ownShell.get();
    }
    m_clock = clock;
    m_shell = shell;
    OnInitDialog();
}

CVelkorDlg::~CVelkorDlg() = default;

void CVelkorDlg::OnInitDialog() {
    DialogBuilder builder(this);
    for (int g = 0; g < GroupTable::kGroupCount; ++g) {
        builder.attach(ControlId::kMainName[g], &m_btnGroupName[g]);
        builder.attach(ControlId::kMainTime[g], &m_btnAlarmTime[g]);
        builder.attach(ControlId::kMainLaunch[g], &m_btnLaunch[g]);
    }
    builder.build(kTemplateId);

    // Button commands, in row order.
    for (int g = 0; g < GroupTable::kGroupCount; ++g) {
        connect(&m_btnGroupName[g], &QAbstractButton::clicked, this, [this, g] { EditGroup(g); });
        connect(&m_btnLaunch[g], &QAbstractButton::clicked, this, [this, g] { LaunchGroup(g); });
        connect(&m_btnAlarmTime[g], &QAbstractButton::clicked, this,
                [this, g] { UpdateTimeButton(g, false); });
    }

    // For the whole application, so every dialog and message box carries it as well.
    QApplication::setWindowIcon(m_hIcon);

    CreateWindowMenu();

    CreateTrayIcon();
    connect(&m_trayIcon, &CSystemTray::AvailabilityChanged, this,
            &CVelkorDlg::OnTrayAvailabilityChanged);
    connect(&m_trayIcon, &CSystemTray::CallbackMessage, this,
            [this](unsigned nMessage, quintptr wParam, qintptr lParam) {
                if (nMessage == kTrayCallbackMessage)
                    m_trayIcon.OnTrayIconMessage(wParam, lParam);
            });
    connect(&m_trayIcon, &CSystemTray::Command, this, &CVelkorDlg::OnCommand);

    for (CIconButton& button : m_btnLaunch)
        button.LoadIconPair(kLaunchIcon, 0);

    m_fontTime = TimeFont(logicalDpiX());
    for (CIconButton& button : m_btnAlarmTime) {
        button.setFont(m_fontTime);
        button.SetNormalTextColor(kAlarmOffText, true);
        button.SetHoverTextColor(kAlarmOffHoverText, true);
    }
    for (int g = 0; g < GroupTable::kGroupCount; ++g) {
        m_btnGroupName[g].SetTipText(kTipEditGroup, true);
        m_btnLaunch[g].SetTipText(kTipLaunchGroup, true);
        m_btnAlarmTime[g].SetTipText(kTipSetTimer, true);
    }

    LoadSettings();

    CheckWindowMenuItem(kCmdStartIconized, m_groups.m_bStartIconized != 0);
    CheckWindowMenuItem(kCmdPlaySound, m_groups.m_bPlaySound != 0);

    m_bFirstTick = 1;
    AimNextTick();

    for (int g = 0; g < GroupTable::kGroupCount; ++g) {
        m_btnGroupName[g].setText(QString::fromStdString(m_groups.m_strGroupName[g]));
    }
    for (int g = 0; g < GroupTable::kGroupCount; ++g) {
        UpdateGroupIcon(g);
        UpdateTimeButton(g, true);
    }
    m_alarms.ArmAll();

    m_wavePlayer.LoadFromResource(QStringLiteral("LaunchSound"), QString());

    m_btnGroupName[0].setFocus(Qt::OtherFocusReason);
}

void CVelkorDlg::CreateTrayIcon() {
    m_trayIcon.Create(this, kTrayCallbackMessage, QStringLiteral("Program Velkor"),
                      LoadVelkorIcon(kProgramIcon), kTrayMenuId);
    m_trayIcon.SetIcon(kTrayIcon);
    m_trayIcon.HideIcon();
}

QFont CVelkorDlg::TimeFont(int logicalDpi) {
    // The classic bold "System" face does not exist here; a bold sans of the same cell
    // height takes its place.
    const int cellHeight = MulDiv(11, logicalDpi, 72);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    for (int pixels = cellHeight; pixels > 1; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).height() <= cellHeight)
            break;
    }
    return font;
}

QString CVelkorDlg::TimeCaption(int nHour, int nMinute) {
    const auto part = [](int n) {
        return (n < 10 ? QStringLiteral("0") : QString()) + QString::number(n);
    };
    return part(nHour) + u':' + part(nMinute);
}

void CVelkorDlg::LoadSettings() {
    LoadSettingsFile(m_groups, SettingsFilePath());
}

bool CVelkorDlg::SaveSettings() {
    return SaveSettingsFile(m_groups, SettingsFilePath());
}

void CVelkorDlg::LaunchGroup(int nGroup) {
    ::LaunchGroup(m_groups, nGroup, *m_shell);
}

void CVelkorDlg::CheckAlarms() {
    m_alarms.CheckAlarms(m_groups, m_clock->Now(), *this);
}

void CVelkorDlg::PlayLaunchSound() {
    m_wavePlayer.Play(false);
}

void CVelkorDlg::StartGroup(int nGroup) {
    LaunchGroup(nGroup);
}

void CVelkorDlg::UpdateGroupIcon(int nGroup) {
    const unsigned id = GetGroupIconId(m_groups.m_nGroupIcon[nGroup]);
    if (id != 0)
        m_btnGroupName[nGroup].LoadIconPair(id, 0);
}

void CVelkorDlg::UpdateTimeButton(int nGroup, bool bRefreshOnly) {
    if (!bRefreshOnly) {
        CAlarmDlg dlg(this, m_clock);
        dlg.m_bSetAlarm = m_groups.m_bSetAlarm[nGroup];
        dlg.m_nMinute = m_groups.m_nMinute[nGroup];
        dlg.m_nHour = m_groups.m_nHour[nGroup];
        if (dlg.DoModal() == SecondaryDialog::IDOK) {
            m_groups.m_bSetAlarm[nGroup] = dlg.m_bSetAlarm;
            m_groups.m_nMinute[nGroup] = dlg.m_nMinute;
            m_groups.m_nHour[nGroup] = dlg.m_nHour;
        }
    }
    CIconButton& button = m_btnAlarmTime[nGroup];
    const bool on = m_groups.m_bSetAlarm[nGroup] != 0;
    button.SetNormalTextColor(on ? kAlarmOnText : kAlarmOffText, true);
    button.SetHoverTextColor(on ? kAlarmOnHoverText : kAlarmOffHoverText, true);
    button.setText(TimeCaption(m_groups.m_nHour[nGroup], m_groups.m_nMinute[nGroup]));
    DescribeRow(nGroup);
}

void CVelkorDlg::DescribeRow(int nGroup) {
    // The rows differ only in their name and their time's colour; a screen reader gets the
    // group on each button and the alarm's state in words.
    const QString name = QString::fromStdString(m_groups.m_strGroupName[nGroup]);
    const QString group = name.isEmpty() ? QStringLiteral("Group %1").arg(nGroup + 1) : name;
    const QString time = TimeCaption(m_groups.m_nHour[nGroup], m_groups.m_nMinute[nGroup]);
    const QString alarm = m_groups.m_bSetAlarm[nGroup] != 0
                              ? QStringLiteral("%1: alarm on at %2").arg(group, time)
                              : QStringLiteral("%1: alarm off, set to %2").arg(group, time);
    const auto describe = [&group](CIconButton& button, const QString& spoken) {
        button.setAccessibleName(spoken);
        button.setAccessibleDescription(button.GetTipText() + QStringLiteral(": ") + group);
    };
    describe(m_btnGroupName[nGroup], group);
    describe(m_btnAlarmTime[nGroup], alarm);
    describe(m_btnLaunch[nGroup], QStringLiteral("Launch ") + group);
}

void CVelkorDlg::EditGroup(int nGroup) {
    CGroupDlg dlg(this);
    for (int p = 0; p < GroupTable::kProgramsPerGroup; ++p) {
        const int i = GroupTable::ProgramIndex(nGroup, p);
        dlg.m_strPath[p] = QString::fromStdString(m_groups.m_strPath[i]);
        dlg.m_strArguments[p] = QString::fromStdString(m_groups.m_strArguments[i]);
    }
    dlg.m_strGroupName = QString::fromStdString(m_groups.m_strGroupName[nGroup]);
    dlg.m_nGroupIcon = m_groups.m_nGroupIcon[nGroup];
    dlg.m_bShowMini = m_groups.m_bShowMini[nGroup];

    if (dlg.DoModal() != SecondaryDialog::IDOK)
        return;

    for (int p = 0; p < GroupTable::kProgramsPerGroup; ++p) {
        const int i = GroupTable::ProgramIndex(nGroup, p);
        m_groups.m_strPath[i] = dlg.m_strPath[p].toStdString();
        m_groups.m_strArguments[i] = dlg.m_strArguments[p].toStdString();
    }
    m_groups.m_strGroupName[nGroup] = dlg.m_strGroupName.toStdString();
    m_groups.m_nGroupIcon[nGroup] = dlg.m_nGroupIcon;
    m_groups.m_bShowMini[nGroup] = dlg.m_bShowMini;

    m_btnGroupName[nGroup].setText(dlg.m_strGroupName);
    UpdateGroupIcon(nGroup);
    DescribeRow(nGroup);
}

int CVelkorDlg::DoModal() {
    // QDialog::exec() would end its run the moment the window hides to the tray.
    QEventLoop loop;
    int result = QDialog::Rejected;
    connect(this, &QDialog::finished, &loop, [&](int nResult) {
        result = nResult;
        loop.quit();
    });
    show();
    loop.exec(QEventLoop::DialogExec);
    return result;
}

void CVelkorDlg::StartIconizedStep() {
    // Only the first tick of the run may hide: an option turned on later waits for the next
    // start instead of hiding the window under the user's hands.
    if (!m_bFirstTick)
        return;
    m_bFirstTick = 0;
    if (m_groups.m_bStartIconized)
        HideToTray();
}

void CVelkorDlg::HideToTray() {
    if (m_trayIcon.IsActive()) {
        hide();
        m_trayIcon.ShowIcon();
    } else if (!isMinimized()) {
        // Without a notification area a hidden window could never be brought back.
        showMinimized();
    }
    SaveSettings();
}

void CVelkorDlg::OnTrayAvailabilityChanged(bool bAvailable) {
    if (bAvailable) {
        if (m_trayIcon.IsActive())
            return;
        CreateTrayIcon();
        // A window minimised for want of a tray goes where that minimise would have sent it.
        if (m_trayIcon.IsActive() && isVisible() && isMinimized())
            HideToTray();
        return;
    }
    // The icon is shown exactly while the window hides in the tray.
    const bool inTray = m_trayIcon.IsActive() && !m_trayIcon.IsHidden();
    m_trayIcon.RemoveIcon();
    if (!inTray)
        return;
    // Back where the user can reach it, without taking the focus from what they are doing.
    // WORKAROUND: on Qt 6.4 under X11 the widget attribute alone left this window, made at
    // start-up, with a non-zero user time; the platform window's own property is read at the
    // show and gives the user time of 0 that tells window managers not to focus it.
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    if (windowHandle() != nullptr)
        windowHandle()->setProperty("_q_showWithoutActivating", true);
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    if (windowHandle() != nullptr)
        windowHandle()->setProperty("_q_showWithoutActivating", QVariant());
}

void CVelkorDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (m_bPicturesPrepared)
        return;
    m_bPicturesPrepared = true;
    // Once the window is on screen, not on the way there, and not on the click that opens a
    // dialog: done there, the work of a first opening made it several times slower.
    QTimer::singleShot(0, this, [] { CIconSelectDlg::PreparePictures(); });
    QTimer::singleShot(0, this, [] { CGroupDlg::PrepareFirstOpening(); });
}

void CVelkorDlg::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The window manager owns the minimise button, and its title bar menu, keys and taskbar
    // minimise the window too; all of them reach us only as this state change, so every
    // minimise goes to the tray. That also keeps the tray's rule: the icon is there exactly
    // while the window is hidden, and no minimised window is left without it.
    if (event->type() != QEvent::WindowStateChange || !isMinimized())
        return;
    // Later, not here: showMinimized() shows the window again after this event.
    QMetaObject::invokeMethod(this, &CVelkorDlg::OnMinimized, Qt::QueuedConnection);
}

void CVelkorDlg::OnMinimized() {
    if (isMinimized() && isVisible())
        HideToTray();
}

void CVelkorDlg::OnCommand(unsigned nCommand) {
    switch (nCommand) {
        case kCmdTrayShow:
            m_trayIcon.HideIcon();
            // A window hidden while minimised would come back minimised.
            setWindowState(windowState() & ~Qt::WindowMinimized);
            show();
            raise();
            activateWindow();
            break;
        case kCmdTrayAbout:
            OnAbout();
            break;
        case kCmdTrayExit:
            // Ends the run without a close request, so nothing is saved: the hide to the
            // tray, the only way to this menu, has saved already.
            m_trayIcon.RemoveIcon();
            done(QDialog::Rejected);
            break;
        default:
            break;
    }
}

void CVelkorDlg::OnAbout() {
    // From the tray the window is hidden, and a box tied to a hidden window may not show.
    CAboutDlg dlg(m_linkOpener, isVisible() ? this : nullptr);
    dlg.DoModal();
}

void CVelkorDlg::CreateWindowMenu() {
    // Window managers keep the title bar menu and Alt+Space to themselves, so the window
    // carries its own menu, opened from anywhere on it.
    m_pWindowMenu = BuildPopupMenu(LoadVelkorMenu(kWindowMenuId).popups.front(), this);
    for (QAction* action : m_pWindowMenu->actions()) {
        const unsigned id = MenuCommand(action);
        if (id == kCmdStartIconized || id == kCmdPlaySound || id == kCmdStartAtLogin)
            action->setCheckable(true);
    }
    connect(m_pWindowMenu, &QMenu::triggered, this,
            [this](QAction* action) { OnSysCommand(MenuCommand(action)); });
    // The autostart entry may be made or removed by hand while Velkor runs: its check
    // mark is read from the file each time the menu opens.
    const auto checkLogin = [this] {
        CheckWindowMenuItem(kCmdStartAtLogin, AutostartEntry().IsEnabled());
    };
    checkLogin();
    connect(m_pWindowMenu, &QMenu::aboutToShow, this, checkLogin);
}

void CVelkorDlg::CheckWindowMenuItem(unsigned nID, bool bChecked) {
    for (QAction* action : m_pWindowMenu->actions()) {
        if (MenuCommand(action) == nID)
            action->setChecked(bChecked);
    }
}

void CVelkorDlg::OnSysCommand(unsigned nID) {
    // The toggles change the option only; the next hide or close saves it.
    const auto toggle = [this, nID](int& bOption) {
        bOption = bOption ? 0 : 1;
        CheckWindowMenuItem(nID, bOption != 0);
    };
    switch (nID) {
        case kCmdSysMinimize:
            // Straight to the tray, without asking the window manager: some compositors
            // (sway and other wlroots ones) have no minimised state to report back.
            HideToTray();
            break;
        case kCmdSysClose:
            close();
            break;
        case kCmdAbout:
            OnAbout();
            break;
        case kCmdStartIconized:
            toggle(m_groups.m_bStartIconized);
            break;
        case kCmdPlaySound:
            toggle(m_groups.m_bPlaySound);
            break;
        case kCmdStartAtLogin: {
            // Its state is the entry file, never a key of the settings file.
            const AutostartEntry entry;
            QString error;
            if (!entry.SetEnabled(!entry.IsEnabled(), &error))
                qWarning("velkor: cannot change start at login: %s", qUtf8Printable(error));
            CheckWindowMenuItem(nID, entry.IsEnabled());
            break;
        }
        default:
            break;
    }
}

void CVelkorDlg::contextMenuEvent(QContextMenuEvent* event) {
    m_pWindowMenu->popup(event->globalPos());
    event->accept();
}

void CVelkorDlg::AimNextTick() {
    const auto delay = TickPhase::DelayToNextTenth(std::chrono::system_clock::now());
    m_tickTimer.start(static_cast<int>(delay.count()), Qt::PreciseTimer, this);
}

void CVelkorDlg::OnTimer() {
    StartIconizedStep();
    CheckAlarms();
}

void CVelkorDlg::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_tickTimer.timerId()) {
        // Aim first: a tick that runs a nested loop still gets the ticks after it.
        const bool early = TickPhase::LandedEarly(std::chrono::system_clock::now());
        AimNextTick();
        if (!early)
            OnTimer();
        return;
    }
    QDialog::timerEvent(event);
}

void CVelkorDlg::accept() {}

void CVelkorDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();  // the main window does not close on Escape
        return;
    }
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        // The other keyboard way to a context menu, next to the menu key.
        const QWidget* at = focusWidget() != nullptr ? focusWidget() : this;
        m_pWindowMenu->popup(at->mapToGlobal(at->rect().center()));
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// No painting of the icon into the minimised window: the window manager draws minimised
// windows on Linux, so there is nothing of ours to paint there.

void CVelkorDlg::closeEvent(QCloseEvent* event) {
    SaveSettings();
    QDialog::closeEvent(event);
}
