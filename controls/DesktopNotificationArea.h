#pragma once

#include <QSystemTrayIcon>
#include <QTimer>
#include <memory>

#include "NotificationArea.h"
#include "StatusNotifierWatch.h"
#include "X11TrayWatch.h"

// The real notification area, through QSystemTrayIcon, followed while the program runs.
class DesktopNotificationArea final : public NotificationArea {
public:
    DesktopNotificationArea();
    ~DesktopNotificationArea() override;

    bool IsAvailable() const override;
    bool Add(const QIcon& icon, const QString& strTip) override;
    bool Modify(const QIcon& icon) override;
    bool Delete() override;
    void SetMenu(QMenu* pMenu) override;

private:
    QSystemTrayIcon* Icon() const;
    void Commit();
    void OnHostChanged();

    StatusNotifierWatch m_statusNotifier;
    X11TrayWatch m_x11Tray;
    // Made when a tray is first there: Qt picks the kind of icon (StatusNotifierItem or
    // XEmbed) once per run, at its first question, and a question asked before any panel is
    // up would leave a Wayland session without a tray for good.
    mutable std::unique_ptr<QSystemTrayIcon> m_pIcon;
    QMenu* m_pMenu = nullptr;
    bool m_bIn = false;
    bool m_bWasAvailable = false;
    // A tray host takes every show as a new item. The owner puts the icon in and takes it out
    // within one pass (at start-up, for one), so only the state a pass ends with is shown.
    QTimer m_commit;
};
