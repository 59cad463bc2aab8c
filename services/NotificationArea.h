#pragma once

#include <QSystemTrayIcon>
#include <functional>

class QIcon;
class QMenu;
class QString;

// The desktop's notification area as the tray icon uses it: one icon, put in, changed and
// taken out again. Tests stand in a fake for the desktop's.
class NotificationArea {
public:
    virtual ~NotificationArea() = default;

    // Whether the desktop has a notification area at all.
    virtual bool IsAvailable() const = 0;
    // Puts the icon in with its tooltip; false when refused.
    virtual bool Add(const QIcon& icon, const QString& strTip) = 0;
    // Changes the icon that is in; false when no icon is in.
    virtual bool Modify(const QIcon& icon) = 0;
    // Takes the icon out; false when none was in.
    virtual bool Delete() = 0;
    // The menu for tray hosts that show an icon's menu themselves (StatusNotifierItem);
    // the area does not own it.
    virtual void SetMenu(QMenu* pMenu) = 0;

    // Receives each mouse action on the icon.
    std::function<void(QSystemTrayIcon::ActivationReason)> onActivated;
    // Told when a notification area appears or goes away while the program runs (a panel
    // started after it, or ended); IsAvailable() gives the same answer afterwards.
    std::function<void(bool bAvailable)> onAvailabilityChanged;
};
