#include "CAlarmDlg.h"

#include "DataExchange.h"
#include "DialogBuilder.h"
#include "LocalTime.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLineEdit>

#include <algorithm>

namespace {

QString TwoDigits(int n) {
    return n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n);
}

}  // namespace

CAlarmDlg::CAlarmDlg(QWidget* parent, const LocalClock& clock)
    : SecondaryDialog(kTemplateId, parent), m_clock(clock) {
    m_timer.setInterval(kClockPeriodMs);
    connect(&m_timer, &QTimer::timeout, this, &CAlarmDlg::OnTimer);
}

CAlarmDlg::~CAlarmDlg() = default;

QString CAlarmDlg::AlarmText(int nHour, int nMinute) {
    return tr("Launch at: %1").arg(TwoDigits(nHour) + u':' + TwoDigits(nMinute));
}

void CAlarmDlg::AttachControls(DialogBuilder& builder) {
    builder.attach(kTimeNowId, &m_lblTimeNow);
    builder.attach(kSpinMinuteId, &m_spinMinute);
    builder.attach(kSpinHourId, &m_spinHour);
    builder.attach(kAlarmLabelId, &m_lblAlarm);
}

void CAlarmDlg::DoDataExchange(DataExchange& dx) {
    // A refused field stops the exchange, so this order decides what a refusal keeps.
    dx.Text(kAlarmLabelId, m_strAlarmText);
    dx.Check(kSetAlarmId, m_bSetAlarm);
    dx.Int(kMinuteId, m_nMinute);
    dx.Int(kHourId, m_nHour);
}

void CAlarmDlg::OnInitDialog() {
    SecondaryDialog::OnInitDialog();
    m_spinHour.SetRange(0, kMaxHour);
    m_spinMinute.SetRange(0, kMaxMinute);

    // Arial where the system has it, else a face of the same build.
    m_fontAlarm.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                             QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans")});
    m_fontAlarm.setPixelSize(16);
    m_fontAlarm.setWeight(QFont::Bold);
    m_lblAlarm.setFont(m_fontAlarm);

    ShowAlarmColor();
    m_lblAlarm.SetLabelTextColor(kAlarmText);
    m_lblTimeNow.SetLabelTextColor(kTimeNowText);
    m_strAlarmText = AlarmText(m_nHour, m_nMinute);
    Exchange(false);

    connect(&m_spinHour, &UpDownControl::stepped, this, &CAlarmDlg::OnVScroll);
    connect(&m_spinMinute, &UpDownControl::stepped, this, &CAlarmDlg::OnVScroll);
    Control(kHourId)->installEventFilter(this);
    Control(kMinuteId)->installEventFilter(this);
    if (auto* box = qobject_cast<QAbstractButton*>(Control(kSetAlarmId)))
        connect(box, &QAbstractButton::clicked, this, &CAlarmDlg::OnSetAlarm);
    // The clock shows the time from the first paint on, not the template's text for a second.
    OnTimer();
    m_timer.start();
}

bool CAlarmDlg::Exchange(bool bSaveAndValidate) {
    const bool outer = !m_bExchanging;
    m_bExchanging = true;
    const bool accepted = UpdateData(bSaveAndValidate);
    if (outer)
        m_bExchanging = false;
    return accepted;
}

void CAlarmDlg::ShowAlarmColor() {
    m_lblAlarm.SetLabelBackColor(m_bSetAlarm != 0 ? kAlarmOnBack : kAlarmOffBack);
}

void CAlarmDlg::OnTimer() {
    const LocalTime now = LocalTimeAt(m_clock.Instant());
    m_lblTimeNow.setText(
        tr("Time now: %1").arg(TwoDigits(now.hour) + u':' + TwoDigits(now.minute)));
}

void CAlarmDlg::OnVScroll() {
    Exchange(true);
    m_strAlarmText = AlarmText(m_spinHour.GetPos(), m_spinMinute.GetPos());
    Exchange(false);
}

void CAlarmDlg::OnKillFocusHour() {
    Exchange(true);
    // A negative number is raised as a too large one is lowered: the alarm test and the
    // rows only know hours 0 to 23.
    m_nHour = std::clamp(m_nHour, 0, kMaxHour);
    m_strAlarmText = AlarmText(m_nHour, m_nMinute);
    Exchange(false);
}

void CAlarmDlg::OnKillFocusMinute() {
    Exchange(true);
    m_nMinute = std::clamp(m_nMinute, 0, kMaxMinute);
    m_strAlarmText = AlarmText(m_nHour, m_nMinute);
    Exchange(false);
}

void CAlarmDlg::OnSetAlarm() {
    Exchange(true);
    ShowAlarmColor();
}

void CAlarmDlg::OnOK() {
    // The clock runs on while a refused field keeps the dialog open.
    if (!Exchange(true))
        return;
    // Enter in a field confirms without the field losing the focus first, so the ranges are
    // enforced here as well.
    m_nHour = std::clamp(m_nHour, 0, kMaxHour);
    m_nMinute = std::clamp(m_nMinute, 0, kMaxMinute);
    m_bEnding = true;
    m_timer.stop();
    EndDialog(IDOK);
}

void CAlarmDlg::OnCancel() {
    m_bEnding = true;
    m_timer.stop();
    SecondaryDialog::OnCancel();
}

bool CAlarmDlg::eventFilter(QObject* watched, QEvent* event) {
    // The focus leaving a field while a refusal message is up or the dialog is closing is
    // no edit of the user's: it reads nothing.
    if (event->type() == QEvent::FocusOut && !m_bExchanging && !m_bEnding) {
        if (watched == Control(kHourId))
            OnKillFocusHour();
        else if (watched == Control(kMinuteId))
            OnKillFocusMinute();
    }
    return SecondaryDialog::eventFilter(watched, event);
}
