#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>
#include <memory>

#include "NotificationArea.h"

class QMenu;
class QWidget;

// One icon of the program in the desktop's notification area, with a tooltip and a menu.
// Two mouse actions on it become commands: the left press runs the menu's first item at
// once, the right button opens the menu at the mouse with that item in bold. The owner
// decides when the icon is in the area (ShowIcon/HideIcon).
//
// The menu is popup 0 of the menu resource whose number is the icon number. Mouse actions
// arrive as the classic mouse messages (kWmLButtonDown, ...), so OnTrayIconMessage gives
// 0 for another icon number, 1 when handled, and does nothing for other mouse messages.
class CSystemTray : public QObject {
    Q_OBJECT

public:
    // Mouse messages, as the icon's callback carries them in the low word of lParam.
    static constexpr unsigned kWmMouseMove = 512;
    static constexpr unsigned kWmLButtonDown = 513;
    static constexpr unsigned kWmLButtonUp = 514;
    static constexpr unsigned kWmLButtonDblClk = 515;
    static constexpr unsigned kWmRButtonDown = 516;
    static constexpr unsigned kWmRButtonUp = 517;
    static constexpr unsigned kWmMButtonDown = 519;
    // The tooltip field holds 63 bytes and a terminating zero.
    static constexpr int kMaxTipBytes = 63;

    CSystemTray();
    ~CSystemTray() override;

    // Puts the icon into the notification area; false, and inactive until the next Create,
    // where the desktop has none or refuses the icon. With an owner, mouse actions are reported to
    // it through CallbackMessage; without one, the tray handles them itself.
    bool Create(QWidget* pOwner, unsigned nCallbackMessage, const QString& strTip,
                const QIcon& hIcon, unsigned nIconId);
    void RemoveIcon();
    void HideIcon();
    void ShowIcon();
    bool SetIcon(const QIcon& hIcon);
    bool SetIcon(unsigned nIconResource);
    qintptr OnTrayIconMessage(quintptr wParam, qintptr lParam);

    bool IsActive() const { return m_bActive; }
    bool IsHidden() const { return m_bHidden; }
    const QIcon& GetIcon() const { return m_hIcon; }
    const QString& GetTip() const { return m_strTip; }

    // The mouse message a mouse action on the icon stands for.
    static unsigned MouseMessage(QSystemTrayIcon::ActivationReason reason);

    // Used by tests only: every tray created afterwards uses this area instead of the
    // desktop's; null restores the desktop's.
    static void SetTestNotificationArea(NotificationArea* pArea);

signals:
    // A mouse action on the icon, for the owner to pass to OnTrayIconMessage.
    void CallbackMessage(unsigned nMessage, quintptr wParam, qintptr lParam);
    // A menu item was chosen, or the left button ran the first one.
    void Command(unsigned nCommand);
    // A notification area appeared or went away. The icon does not follow by itself: an
    // inactive tray becomes active again only through a new Create.
    void AvailabilityChanged(bool bAvailable);

private:
    void OnActivated(QSystemTrayIcon::ActivationReason reason);
    QMenu* TrayMenu();

    bool m_bActive = false;
    bool m_bHidden = false;
    // The record of the icon, kept for the object's life.
    QPointer<QWidget> m_pOwner;
    unsigned m_nIconId = 0;
    unsigned m_nCallbackMessage = 0;
    QIcon m_hIcon;
    QString m_strTip;

    std::unique_ptr<QMenu> m_pMenu;  // built from the resource on first use
    std::unique_ptr<NotificationArea> m_ownArea;
    NotificationArea* m_pArea;
};
