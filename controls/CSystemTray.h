#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <memory>

#include "NotificationArea.h"

class QMenu;

// One icon of the program in the desktop's notification area, with a tooltip and a menu.
// Two mouse actions on it run the menu: the left press runs the menu's first item at once,
// the right button opens the menu at the mouse with that item in bold. The owner decides
// when the icon is in the area (ShowIcon/HideIcon) and connects the menu's items.
//
// The menu is popup 0 of the menu resource whose number is the icon number.
class CSystemTray : public QObject {
    Q_OBJECT

public:
    // What the mouse did on the icon.
    enum class MouseEvent { LeftPress, RightRelease, DoubleClick, MiddlePress, Other };
    Q_ENUM(MouseEvent)

    // The tooltip field holds 63 bytes and a terminating zero.
    static constexpr int kMaxTipBytes = 63;

    // `area` must outlive the tray.
    explicit CSystemTray(NotificationArea& area);
    ~CSystemTray() override;

    // Puts the icon into the notification area; false, and inactive until the next Create,
    // where the desktop has none or refuses the icon. The icon's record and menu are kept
    // either way.
    bool Create(const QString& strTip, const QIcon& icon, unsigned nIconId);
    void RemoveIcon();
    void HideIcon();
    void ShowIcon();
    bool SetIcon(const QIcon& icon);
    bool SetIcon(unsigned nIconResource);
    // False when the event is not for this icon (another icon number, or removed).
    bool OnTrayIconMessage(unsigned nIconId, MouseEvent event);

    // The icon's menu, built from the resource on first use; null where the icon number has
    // no menu. The tray owns it.
    QMenu* TrayMenu();

    bool IsActive() const { return m_bActive; }
    bool IsHidden() const { return m_bHidden; }
    const QIcon& GetIcon() const { return m_icon; }
    const QString& GetTip() const { return m_strTip; }

    // The mouse event a desktop's activation of the icon stands for.
    static MouseEvent MouseEventOf(QSystemTrayIcon::ActivationReason reason);

signals:
    // A notification area appeared or went away. The icon does not follow by itself: an
    // inactive tray becomes active again only through a new Create.
    void AvailabilityChanged(bool bAvailable);

private:
    bool m_bActive = false;
    bool m_bHidden = false;
    // The record of the icon, kept for the object's life.
    unsigned m_nIconId = 0;
    QIcon m_icon;
    QString m_strTip;

    std::unique_ptr<QMenu> m_menu;
    NotificationArea* m_area;  // never null
};
