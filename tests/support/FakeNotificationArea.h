#pragma once

#include <QIcon>
#include <QString>

#include "NotificationArea.h"

// A notification area that records what the tray asks of it, for tests that run without a
// desktop. It refuses what the desktop refuses: a second add, and changes while no icon is in.
class FakeNotificationArea : public NotificationArea {
public:
    bool IsAvailable() const override { return available; }
    bool Add(const QIcon& icon, const QString& strTip) override {
        ++adds;
        if (refuseAdd || iconIn)
            return false;
        iconIn = true;
        shown = icon;
        tip = strTip;
        return true;
    }
    bool Modify(const QIcon& icon) override {
        if (!iconIn)
            return false;
        shown = icon;
        return true;
    }
    bool Delete() override {
        ++deletes;
        if (!iconIn)
            return false;
        iconIn = false;
        return true;
    }
    void SetMenu(QMenu* pMenu) override { menu = pMenu; }

    // A mouse action on the icon, as the desktop reports it.
    void Click(QSystemTrayIcon::ActivationReason reason) {
        if (onActivated)
            onActivated(reason);
    }

    // A panel started or ended: a desktop that goes away takes the icon with it.
    void SetAvailable(bool bAvailable) {
        available = bAvailable;
        if (!available)
            iconIn = false;
        if (onAvailabilityChanged)
            onAvailabilityChanged(available);
    }

    bool available = true;
    bool refuseAdd = false;
    bool iconIn = false;
    QIcon shown;
    QString tip;
    QMenu* menu = nullptr;
    int adds = 0;
    int deletes = 0;
};
