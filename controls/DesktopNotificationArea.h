#pragma once

#include <QSystemTrayIcon>

#include "NotificationArea.h"

// The real notification area, through QSystemTrayIcon.
class DesktopNotificationArea final : public NotificationArea {
public:
    DesktopNotificationArea();

    bool IsAvailable() const override;
    bool Add(const QIcon& icon, const QString& strTip) override;
    bool Modify(const QIcon& icon) override;
    bool Delete() override;
    void SetMenu(QMenu* pMenu) override;

private:
    QSystemTrayIcon m_icon;
};
