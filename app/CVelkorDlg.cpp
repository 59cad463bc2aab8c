#include "CVelkorDlg.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QTimerEvent>

#include "ColorRef.h"
#include "DesktopShellOpen.h"
#include "DialogBuilder.h"
#include "GroupIcons.h"
#include "GroupStart.h"
#include "MulDiv.h"
#include "ResourceMap.h"
#include "Settings.h"
#include "SystemClock.h"
#include "TickPhase.h"

namespace {

// Control numbers of the rows, top to bottom.
constexpr int kNameButtonIds[] = {1000, 1015, 1018, 1021, 1024};
constexpr int kTimeButtonIds[] = {1001, 1016, 1019, 1022, 1025};
constexpr int kLaunchButtonIds[] = {1002, 1017, 1020, 1023, 1026};

constexpr unsigned kProgramIcon = 128;
constexpr unsigned kLaunchIcon = 132;
constexpr unsigned kTipEditGroup = 7;
constexpr unsigned kTipLaunchGroup = 8;
constexpr unsigned kTipSetTimer = 9;

constexpr COLORREF kAlarmOnText = RGB(255, 0, 0);
constexpr COLORREF kAlarmOnHoverText = RGB(255, 100, 100);
constexpr COLORREF kAlarmOffText = RGB(0, 0, 255);
constexpr COLORREF kAlarmOffHoverText = RGB(100, 100, 255);

}  // namespace

CVelkorDlg::CVelkorDlg(QWidget* parent, const LocalClock* clock, ShellOpen* shell)
    : QDialog(parent), m_hIcon(LoadVelkorIcon(kProgramIcon)) {
    if (clock == nullptr) {
        m_ownClock = std::make_unique<SystemClock>();
        clock = m_ownClock.get();
    }
    if (shell == nullptr) {
        m_ownShell = std::make_unique<DesktopShellOpen>();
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
        builder.attach(kNameButtonIds[g], &m_btnGroupName[g]);
        builder.attach(kTimeButtonIds[g], &m_btnAlarmTime[g]);
        builder.attach(kLaunchButtonIds[g], &m_btnLaunch[g]);
    }
    builder.build(kTemplateId);

    // Button commands, in row order.
    for (int g = 0; g < GroupTable::kGroupCount; ++g) {
        connect(&m_btnLaunch[g], &QAbstractButton::clicked, this, [this, g] { LaunchGroup(g); });
        // The name buttons open the group editor and the time buttons the alarm time dialog;
        // both dialogs are wired here once they exist.
        connect(&m_btnAlarmTime[g], &QAbstractButton::clicked, this,
                [this, g] { UpdateTimeButton(g, false); });
    }

    setWindowIcon(m_hIcon);

    // The window menu and the tray icon are set up here.

    for (CIconButton& button : m_btnLaunch)
        button.LoadIconPair(kLaunchIcon, 0);

    m_fontTime = TimeFont(logicalDpiX());
    for (CIconButton& button : m_btnAlarmTime) {
        button.setFont(m_fontTime);
        button.SetNormalTextColor(kAlarmOffText, 1);
        button.SetHoverTextColor(kAlarmOffHoverText, 1);
    }
    for (int g = 0; g < GroupTable::kGroupCount; ++g) {
        m_btnGroupName[g].SetTipText(kTipEditGroup, 1);
        m_btnLaunch[g].SetTipText(kTipLaunchGroup, 1);
        m_btnAlarmTime[g].SetTipText(kTipSetTimer, 1);
    }

    LoadSettings();

    // The window menu's check marks follow the loaded options here.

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
    // The alarm time dialog opens here when bRefreshOnly is false.
    (void)bRefreshOnly;
    CIconButton& button = m_btnAlarmTime[nGroup];
    const bool on = m_groups.m_bSetAlarm[nGroup] != 0;
    button.SetNormalTextColor(on ? kAlarmOnText : kAlarmOffText, 1);
    button.SetHoverTextColor(on ? kAlarmOnHoverText : kAlarmOffHoverText, 1);
    button.setText(TimeCaption(m_groups.m_nHour[nGroup], m_groups.m_nMinute[nGroup]));
}

void CVelkorDlg::StartIconizedStep() {
    // The start-up hide to the tray runs here once the tray exists.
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
    QDialog::keyPressEvent(event);
}

// No painting of the icon into the minimised window: the window manager draws minimised
// windows on Linux, so there is nothing of ours to paint there.

void CVelkorDlg::closeEvent(QCloseEvent* event) {
    SaveSettings();
    QDialog::closeEvent(event);
}
