#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QTimer>

#include "CColorLabel.h"
#include "ControlIds.h"
#include "SecondaryDialog.h"
#include "UpDownControl.h"

class LocalClock;

// One group's daily alarm: hour, minute and on/off, with a large label showing the alarm
// time (red when on, blue when off) and a clock of the current time, refreshed every second.
// OK hands back only an hour within 0..23 and a minute within 0..59.
class CAlarmDlg : public SecondaryDialog {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = TemplateId::kAlarm;
    static constexpr int kTimeNowId = ControlId::kAlarmTimeNow;
    static constexpr int kMinuteId = ControlId::kAlarmMinute;
    static constexpr int kSetAlarmId = ControlId::kAlarmSet;
    static constexpr int kAlarmLabelId = ControlId::kAlarmLabel;
    static constexpr int kHourId = ControlId::kAlarmHour;
    static constexpr int kSpinHourId = ControlId::kAlarmSpinHour;
    static constexpr int kSpinMinuteId = ControlId::kAlarmSpinMinute;
    static constexpr int kClockPeriodMs = 1000;
    static constexpr int kMaxHour = 23;
    static constexpr int kMaxMinute = 59;
    static constexpr QColor kAlarmOnBack{255, 0, 0};
    static constexpr QColor kAlarmOffBack{0, 0, 255};
    static constexpr QColor kAlarmText{255, 255, 255};
    static constexpr QColor kTimeNowText{0, 0, 255};

    // Without a clock the dialog reads the machine's local time.
    CAlarmDlg(QWidget* parent, const LocalClock& clock);
    ~CAlarmDlg() override;

    // "Launch at: HH:MM", a "0" in front of each number below 10.
    static QString AlarmText(int nHour, int nMinute);

    // Whether the one-second clock is running.
    bool IsClockRunning() const { return m_timer.isActive(); }

    int m_bSetAlarm = 0;
    int m_nMinute = 0;
    int m_nHour = 0;

protected:
    void AttachControls(DialogBuilder& builder) override;
    void DoDataExchange(DataExchange& dx) override;
    void OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnTimer();
    void OnVScroll();
    void OnKillFocusHour();
    void OnKillFocusMinute();
    void OnSetAlarm();
    void ShowAlarmColor();
    // The exchange, guarded so that the focus leaving a field for a refusal message does
    // not start another exchange.
    bool Exchange(bool bSaveAndValidate);

    QFont m_fontAlarm;
    CColorLabel m_lblTimeNow;
    UpDownControl m_spinMinute;
    UpDownControl m_spinHour;
    CColorLabel m_lblAlarm;
    QString m_strAlarmText;

    QTimer m_timer;
    const LocalClock& m_clock;
    bool m_bExchanging = false;
    bool m_bEnding = false;
};
