#include "CVelkorDlg.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QWindow>
#include <chrono>

#include "CAboutDlg.h"
#include "CAlarmDlg.h"
#include "CGroupDlg.h"
#include "CIconSelectDlg.h"
#include "DialogBuilder.h"
#include "GroupIcons.h"
#include "MenuResource.h"
#include "MulDiv.h"
#include "PopupMenu.h"
#include "ResourceMap.h"
#include "VelkorController.h"

namespace {

constexpr unsigned kProgramIcon = 128;
constexpr unsigned kTrayIcon = 224;
constexpr unsigned kLaunchIcon = 132;
constexpr unsigned kTipEditGroup = 7;
constexpr unsigned kTipLaunchGroup = 8;
constexpr unsigned kTipSetTimer = 9;

constexpr QColor kAlarmOnText{255, 0, 0};
constexpr QColor kAlarmOnHoverText{255, 100, 100};
constexpr QColor kAlarmOffText{0, 0, 255};
constexpr QColor kAlarmOffHoverText{100, 100, 255};

// Connects a menu's item to a slot; the command numbers are looked up here and nowhere else.
template <typename Receiver, typename Slot>
void ConnectItem(const QMenu& menu, unsigned nCommand, const Receiver* receiver, Slot slot) {
    QAction* item = MenuItem(menu, nCommand);
    Q_ASSERT(item != nullptr);
    QObject::connect(item, &QAction::triggered, receiver, slot);
}

bool IsWayland() {
    return QGuiApplication::platformName() == QLatin1String("wayland");
}

}  // namespace

CVelkorDlg::CVelkorDlg(VelkorController& controller, NotificationArea& area, Opener& linkOpener,
                       FileChooser& chooser, QWidget* parent)
    : QWidget(parent),
      m_controller(controller),
      m_trayIcon(area),
      m_icon(LoadVelkorIcon(kProgramIcon)),
      m_linkOpener(linkOpener),
      m_chooser(chooser) {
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

    // Button commands, in row order. Enter presses the focused button, as in a dialog.
    for (int g = 0; g < GroupTable::kGroupCount; ++g) {
        connect(&m_btnGroupName[g], &QAbstractButton::clicked, this, [this, g] { EditGroup(g); });
        connect(&m_btnLaunch[g], &QAbstractButton::clicked, &m_controller,
                [this, g] { m_controller.LaunchGroup(g); });
        connect(&m_btnAlarmTime[g], &QAbstractButton::clicked, this, [this, g] { EditAlarm(g); });
        for (CIconButton* button : {&m_btnGroupName[g], &m_btnLaunch[g], &m_btnAlarmTime[g]})
            button->setAutoDefault(true);
    }

    // For the whole application, so every dialog and message box carries it as well.
    QApplication::setWindowIcon(m_icon);

    CreateWindowMenu();

    CreateTrayIcon();
    ConnectTrayMenu();
    connect(&m_trayIcon, &CSystemTray::AvailabilityChanged, this,
            &CVelkorDlg::OnTrayAvailabilityChanged);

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

    UpdateWindowMenuChecks();
    for (int g = 0; g < GroupTable::kGroupCount; ++g)
        ShowGroup(g);

    connect(&m_controller, &VelkorController::GroupChanged, this, &CVelkorDlg::ShowGroup);
    connect(&m_controller, &VelkorController::OptionsChanged, this,
            &CVelkorDlg::UpdateWindowMenuChecks);
    connect(&m_controller, &VelkorController::HideRequested, this, &CVelkorDlg::OnHideRequested);
    connect(&m_controller, &VelkorController::QuitRequested, this, &CVelkorDlg::OnQuitRequested);

    m_btnGroupName[0].setFocus(Qt::OtherFocusReason);
}

void CVelkorDlg::CreateTrayIcon() {
    m_trayIcon.Create(tr("Program Velkor"), LoadVelkorIcon(kProgramIcon), kTrayMenuId);
    m_trayIcon.SetIcon(kTrayIcon);
    m_trayIcon.HideIcon();
}

void CVelkorDlg::ConnectTrayMenu() {
    const QMenu* menu = m_trayIcon.TrayMenu();
    ConnectItem(*menu, kCmdTrayShow, this, &CVelkorDlg::ShowFromTray);
    ConnectItem(*menu, kCmdTrayAbout, this, &CVelkorDlg::OnAbout);
    ConnectItem(*menu, kCmdTrayExit, &m_controller, &VelkorController::Exit);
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

void CVelkorDlg::ShowGroup(int nGroup) {
    m_btnGroupName[nGroup].setText(
        QString::fromStdString(m_controller.Groups().m_strGroupName[nGroup]));
    UpdateGroupIcon(nGroup);
    UpdateTimeButton(nGroup);
}

void CVelkorDlg::UpdateGroupIcon(int nGroup) {
    const unsigned id = GetGroupIconId(m_controller.Groups().m_nGroupIcon[nGroup]);
    if (id != 0)
        m_btnGroupName[nGroup].LoadIconPair(id, 0);
}

void CVelkorDlg::UpdateTimeButton(int nGroup) {
    const GroupTable& groups = m_controller.Groups();
    CIconButton& button = m_btnAlarmTime[nGroup];
    const bool on = groups.m_bSetAlarm[nGroup] != 0;
    button.SetNormalTextColor(on ? kAlarmOnText : kAlarmOffText, true);
    button.SetHoverTextColor(on ? kAlarmOnHoverText : kAlarmOffHoverText, true);
    button.setText(TimeCaption(groups.m_nHour[nGroup], groups.m_nMinute[nGroup]));
    DescribeRow(nGroup);
}

void CVelkorDlg::DescribeRow(int nGroup) {
    // The rows differ only in their name and their time's colour; a screen reader gets the
    // group on each button and the alarm's state in words.
    const GroupTable& groups = m_controller.Groups();
    const QString name = QString::fromStdString(groups.m_strGroupName[nGroup]);
    const QString group = name.isEmpty() ? tr("Group %1").arg(nGroup + 1) : name;
    const QString time = TimeCaption(groups.m_nHour[nGroup], groups.m_nMinute[nGroup]);
    const QString alarm = groups.m_bSetAlarm[nGroup] != 0
                              ? tr("%1: alarm on at %2").arg(group, time)
                              : tr("%1: alarm off, set to %2").arg(group, time);
    const auto describe = [&group](CIconButton& button, const QString& spoken) {
        button.setAccessibleName(spoken);
        //: A button's spoken description: what it does (%1), for which group (%2).
        button.setAccessibleDescription(tr("%1: %2").arg(button.GetTipText(), group));
    };
    describe(m_btnGroupName[nGroup], group);
    describe(m_btnAlarmTime[nGroup], alarm);
    describe(m_btnLaunch[nGroup], tr("Launch %1").arg(group));
}

void CVelkorDlg::EditAlarm(int nGroup) {
    const GroupTable& groups = m_controller.Groups();
    CAlarmDlg dlg(this, m_controller.Clock());
    dlg.m_bSetAlarm = groups.m_bSetAlarm[nGroup];
    dlg.m_nMinute = groups.m_nMinute[nGroup];
    dlg.m_nHour = groups.m_nHour[nGroup];
    if (dlg.DoModal() == SecondaryDialog::IDOK)
        m_controller.SetAlarm(nGroup, dlg.m_bSetAlarm, dlg.m_nHour, dlg.m_nMinute);
    else
        UpdateTimeButton(nGroup);  // shown again whatever the dialog returned
}

void CVelkorDlg::EditGroup(int nGroup) {
    VelkorController::GroupEntry entry = m_controller.Group(nGroup);
    CGroupDlg dlg(this, m_chooser);
    for (int p = 0; p < GroupTable::kProgramsPerGroup; ++p) {
        dlg.m_strPath[p] = QString::fromStdString(entry.strPath[p]);
        dlg.m_strArguments[p] = QString::fromStdString(entry.strArguments[p]);
    }
    dlg.m_strGroupName = QString::fromStdString(entry.strGroupName);
    dlg.m_nGroupIcon = entry.nGroupIcon;
    dlg.m_bShowMini = entry.bShowMini;

    if (dlg.DoModal() != SecondaryDialog::IDOK)
        return;

    for (int p = 0; p < GroupTable::kProgramsPerGroup; ++p) {
        entry.strPath[p] = dlg.m_strPath[p].toStdString();
        entry.strArguments[p] = dlg.m_strArguments[p].toStdString();
    }
    entry.strGroupName = dlg.m_strGroupName.toStdString();
    entry.nGroupIcon = dlg.m_nGroupIcon;
    entry.bShowMini = dlg.m_bShowMini;
    m_controller.SetGroup(nGroup, entry);
}

void CVelkorDlg::OnHideRequested() {
    m_trayWait.Hide(m_trayIcon.IsActive());
    if (m_trayIcon.IsActive()) {
        hide();
        m_trayIcon.ShowIcon();
    } else if (!isMinimized()) {
        // Without a notification area a hidden window could never be brought back.
        MinimizeForController();
        // On Wayland Qt asks the compositor to activate the window each time its focus moves,
        // as it does when the window menu that asked for this closes; the grant comes after
        // the minimise and undoes it (GNOME). The user's hand, though, always wins.
        if (IsWayland()) {
            m_trayWait.MinimizedOnWayland(std::chrono::steady_clock::now());
            LookForFocusReturn();
        }
    }
}

void CVelkorDlg::LookForFocusReturn() {
    // Timed looks, as a grant to a window that never lost the focus leaves no event to act on.
    QTimer::singleShot(TrayWait::kFocusReturnLook, this, [this] {
        const auto now = std::chrono::steady_clock::now();
        if (m_trayWait.UndoneAtLook(now, isActiveWindow()) && m_trayWait.Waiting() && isVisible())
            MinimizeForController();
        if (m_trayWait.LooksGoOn(now))
            LookForFocusReturn();
    });
}

void CVelkorDlg::RepeatMinimize() {
    m_trayWait.Repeated();
    if (m_trayWait.Waiting() && isVisible())
        MinimizeForController();
}

void CVelkorDlg::OnWaylandActivationChange() {
    if (!isActiveWindow())
        m_trayWait.Deactivated();
    else if (m_trayWait.Activated(std::chrono::steady_clock::now()))
        // Later, not here: the activation is still being delivered.
        QMetaObject::invokeMethod(this, &CVelkorDlg::RepeatMinimize, Qt::QueuedConnection);
}

bool CVelkorDlg::eventFilter(QObject* watched, QEvent* event) {
    // A press in the window is the user's hand: the window is theirs, not the tray's.
    if (watched == windowHandle()) {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::TouchBegin:
            case QEvent::Wheel:
                m_trayWait.End();
                break;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CVelkorDlg::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Input reaches the child under the pointer or in focus; the window sees all of it first.
    // Only Wayland needs it: elsewhere the window manager reports a restore as a state change.
    if (IsWayland() && windowHandle() != nullptr)
        windowHandle()->installEventFilter(this);
}

void CVelkorDlg::MinimizeForController() {
    // The state change this makes is the controller's own hide, not a second one to save.
    m_bMinimizingForController = true;
    showMinimized();
    m_bMinimizingForController = false;
}

void CVelkorDlg::OnQuitRequested() {
    m_trayIcon.RemoveIcon();
    hide();
}

void CVelkorDlg::OnTrayAvailabilityChanged(bool bAvailable) {
    if (bAvailable) {
        if (m_trayIcon.IsActive())
            return;
        CreateTrayIcon();
        // A window minimised for want of a tray goes where that minimise would have sent it.
        if (m_trayIcon.IsActive() && isVisible() && (isMinimized() || m_trayWait.Waiting()))
            m_controller.HideToTray();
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
    QWidget::paintEvent(event);
    m_bBeenOnScreen = true;
    if (m_bPicturesPrepared)
        return;
    m_bPicturesPrepared = true;
    // Once the window is on screen, not on the way there, and not on the click that opens a
    // dialog: done there, the work of a first opening made it several times slower.
    QTimer::singleShot(0, this, [] { CIconSelectDlg::PreparePictures(); });
    QTimer::singleShot(0, this, [this] { CGroupDlg::PrepareFirstOpening(m_chooser); });
}

void CVelkorDlg::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Restored by the user: the window no longer waits for a tray. Not on Wayland, where no
    // minimised state reaches the window: there Qt drops its own at the next configure.
    if (event->type() == QEvent::WindowStateChange && !isMinimized() && !IsWayland())
        m_trayWait.End();
    if (event->type() == QEvent::ActivationChange && IsWayland())
        OnWaylandActivationChange();
    // The window manager owns the minimise button, and its title bar menu, keys and taskbar
    // minimise the window too; all of them reach us only as this state change, so every
    // minimise goes to the tray. That also keeps the tray's rule: the icon is there exactly
    // while the window is hidden, and no minimised window is left without it.
    if (event->type() != QEvent::WindowStateChange || !isMinimized() || m_bMinimizingForController)
        return;
    // Nobody can have minimised a window never yet on screen, and a window manager may call
    // one it holds back minimised: under GNOME Shell 48 an X11 start right after the last
    // copy ended went into the tray so, and showed no window.
    if (!m_bBeenOnScreen)
        return;
    // Later, not here: showMinimized() shows the window again after this event.
    QMetaObject::invokeMethod(this, &CVelkorDlg::OnMinimized, Qt::QueuedConnection);
}

void CVelkorDlg::OnMinimized() {
    if (isMinimized() && isVisible())
        m_controller.HideToTray();
}

void CVelkorDlg::ShowFromTray() {
    m_trayWait.End();
    m_trayIcon.HideIcon();
    // A window hidden while minimised would come back minimised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void CVelkorDlg::OnAbout() {
    // From the tray the window is hidden, and a box tied to a hidden window may not show.
    CAboutDlg dlg(m_linkOpener, isVisible() ? this : nullptr);
    dlg.DoModal();
}

void CVelkorDlg::CreateWindowMenu() {
    // Window managers keep the title bar menu and Alt+Space to themselves, so the window
    // carries its own menu, opened from anywhere on it.
    m_windowMenu = BuildPopupMenu(LoadVelkorMenu(kWindowMenuId).popups.front(), this);
    const QMenu& menu = *m_windowMenu;
    // Straight to the tray, without asking the window manager: some compositors (sway and
    // other wlroots ones) have no minimised state to report back.
    ConnectItem(menu, kCmdSysMinimize, &m_controller, &VelkorController::HideToTray);
    ConnectItem(menu, kCmdSysClose, this, &QWidget::close);
    ConnectItem(menu, kCmdAbout, this, &CVelkorDlg::OnAbout);
    ConnectItem(menu, kCmdStartIconized, &m_controller, &VelkorController::ToggleStartIconized);
    ConnectItem(menu, kCmdPlaySound, &m_controller, &VelkorController::TogglePlaySound);
    ConnectItem(menu, kCmdStartAtLogin, &m_controller, &VelkorController::ToggleStartAtLogin);
    for (unsigned id : {kCmdStartIconized, kCmdPlaySound, kCmdStartAtLogin})
        MenuItem(menu, id)->setCheckable(true);
    // The autostart entry may be made or removed by hand while Velkor runs: its check
    // mark is read from the file each time the menu opens.
    connect(m_windowMenu, &QMenu::aboutToShow, this, &CVelkorDlg::UpdateWindowMenuChecks);
}

void CVelkorDlg::UpdateWindowMenuChecks() {
    const GroupTable& groups = m_controller.Groups();
    MenuItem(*m_windowMenu, kCmdStartIconized)->setChecked(groups.m_bStartIconized != 0);
    MenuItem(*m_windowMenu, kCmdPlaySound)->setChecked(groups.m_bPlaySound != 0);
    MenuItem(*m_windowMenu, kCmdStartAtLogin)->setChecked(m_controller.StartsAtLogin());
}

void CVelkorDlg::contextMenuEvent(QContextMenuEvent* event) {
    m_windowMenu->popup(event->globalPos());
    event->accept();
}

void CVelkorDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        // The other keyboard way to a context menu, next to the menu key.
        const QWidget* at = focusWidget() != nullptr ? focusWidget() : this;
        m_windowMenu->popup(at->mapToGlobal(at->rect().center()));
        event->accept();
        return;
    }
    // Escape and Enter do nothing here: this is a window, not a dialog to end.
    QWidget::keyPressEvent(event);
}

// No painting of the icon into the minimised window: the window manager draws minimised
// windows on Linux, so there is nothing of ours to paint there.

void CVelkorDlg::closeEvent(QCloseEvent* event) {
    m_controller.Close();
    QWidget::closeEvent(event);
}
