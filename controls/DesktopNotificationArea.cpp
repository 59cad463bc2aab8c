#include "DesktopNotificationArea.h"

DesktopNotificationArea::DesktopNotificationArea() {
    QObject::connect(&m_icon, &QSystemTrayIcon::activated,
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         if (onActivated)
                             onActivated(reason);
                     });
}

bool DesktopNotificationArea::IsAvailable() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool DesktopNotificationArea::Add(const QIcon& icon, const QString& strTip) {
    if (!IsAvailable() || m_icon.isVisible())
        return false;
    m_icon.setIcon(icon);
    m_icon.setToolTip(strTip);
    m_icon.show();
    return true;
}

bool DesktopNotificationArea::Modify(const QIcon& icon) {
    if (!m_icon.isVisible())
        return false;
    m_icon.setIcon(icon);
    return true;
}

bool DesktopNotificationArea::Delete() {
    if (!m_icon.isVisible())
        return false;
    m_icon.hide();
    return true;
}

void DesktopNotificationArea::SetMenu(QMenu* pMenu) {
    m_icon.setContextMenu(pMenu);
}
