#include "CSystemTray.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include "IniDocument.h"
#include "PopupMenu.h"
#include "ResourceMap.h"

CSystemTray::CSystemTray(NotificationArea& area) : m_area(&area) {
    m_area->onActivated = [this](QSystemTrayIcon::ActivationReason reason) {
        OnTrayIconMessage(m_nIconId, MouseEventOf(reason));
    };
    m_area->onAvailabilityChanged = [this](bool bAvailable) {
        emit AvailabilityChanged(bAvailable);
    };
}

CSystemTray::~CSystemTray() {
    RemoveIcon();
    m_area->onActivated = nullptr;
    m_area->onAvailabilityChanged = nullptr;
    m_area->SetMenu(nullptr);
}

bool CSystemTray::Create(const QString& strTip, const QIcon& icon, unsigned nIconId) {
    m_nIconId = nIconId;
    m_icon = icon;
    m_strTip = QString::fromStdString(TruncateUtf8(strTip.toStdString(), kMaxTipBytes));
    m_bActive = m_area->IsAvailable();
    m_bHidden = false;
    if (!m_bActive)
        return false;
    // Hosts that draw the icon's menu themselves must still show the icon's own menu.
    m_area->SetMenu(TrayMenu());
    m_bActive = m_area->Add(m_icon, m_strTip);
    return m_bActive;
}

void CSystemTray::RemoveIcon() {
    if (!m_bActive)
        return;
    m_area->Delete();  // refused while hidden, which is fine: the icon is out either way
    m_bActive = false;
}

void CSystemTray::HideIcon() {
    if (!m_bActive || m_bHidden)
        return;
    m_area->Delete();
    m_bHidden = true;
}

void CSystemTray::ShowIcon() {
    if (!m_bActive || !m_bHidden)
        return;
    m_area->Add(m_icon, m_strTip);
    m_bHidden = false;
}

bool CSystemTray::SetIcon(const QIcon& icon) {
    if (!m_bActive)
        return false;
    // Kept even when refused, so the next ShowIcon puts this icon back.
    m_icon = icon;
    return m_area->Modify(m_icon);
}

bool CSystemTray::SetIcon(unsigned nIconResource) {
    return SetIcon(LoadVelkorIcon(nIconResource));
}

CSystemTray::MouseEvent CSystemTray::MouseEventOf(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
        case QSystemTrayIcon::Trigger:
            return MouseEvent::LeftPress;
        case QSystemTrayIcon::Context:
            return MouseEvent::RightRelease;
        case QSystemTrayIcon::DoubleClick:
            return MouseEvent::DoubleClick;
        case QSystemTrayIcon::MiddleClick:
            return MouseEvent::MiddlePress;
        case QSystemTrayIcon::Unknown:
            break;
    }
    return MouseEvent::Other;
}

QMenu* CSystemTray::TrayMenu() {
    if (m_menu)
        return m_menu.get();
    const MenuResource resource = LoadVelkorMenu(m_nIconId);
    if (resource.isNull())
        return nullptr;
    m_menu.reset(BuildPopupMenu(resource.popups.front()));
    if (!m_menu->actions().isEmpty())
        m_menu->setDefaultAction(m_menu->actions().front());
    return m_menu.get();
}

bool CSystemTray::OnTrayIconMessage(unsigned nIconId, MouseEvent event) {
    // A removed icon gets no mouse actions; one that arrives late is not ours any more.
    if (!m_bActive || nIconId != m_nIconId)
        return false;
    if (event == MouseEvent::RightRelease) {
        QMenu* menu = TrayMenu();
        if (menu == nullptr)
            return false;
        // Tray hosts that show the menu themselves have opened it already.
        if (!menu->isVisible())
            menu->popup(QCursor::pos());
        return true;
    }
    if (event == MouseEvent::LeftPress) {
        QMenu* menu = TrayMenu();
        if (menu == nullptr || menu->actions().isEmpty())
            return false;
        menu->actions().front()->trigger();
        return true;
    }
    return true;
}
