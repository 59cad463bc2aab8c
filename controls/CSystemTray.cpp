#include "CSystemTray.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QWidget>

#include "DesktopNotificationArea.h"
#include "IniDocument.h"
#include "PopupMenu.h"
#include "ResourceMap.h"

namespace {

NotificationArea*& TestAreaSlot() {
    static NotificationArea* area = nullptr;
    return area;
}

}  // namespace

void CSystemTray::SetTestNotificationArea(NotificationArea* pArea) {
    TestAreaSlot() = pArea;
}

CSystemTray::CSystemTray() : m_pArea(TestAreaSlot()) {
    if (m_pArea == nullptr) {
        m_ownArea = std::make_unique<DesktopNotificationArea>();
        m_pArea = m_ownArea.get();
    }
    m_pArea->onActivated = [this](QSystemTrayIcon::ActivationReason reason) {
        OnActivated(reason);
    };
    m_pArea->onAvailabilityChanged = [this](bool bAvailable) {
        emit AvailabilityChanged(bAvailable);
    };
}

CSystemTray::~CSystemTray() {
    RemoveIcon();
    m_pArea->onActivated = nullptr;
    m_pArea->onAvailabilityChanged = nullptr;
    m_pArea->SetMenu(nullptr);
}

bool CSystemTray::Create(QWidget* pOwner, unsigned nCallbackMessage, const QString& strTip,
                         const QIcon& hIcon, unsigned nIconId) {
    m_bActive = m_pArea->IsAvailable();
    m_bHidden = false;
    if (!m_bActive)
        return false;
    m_pOwner = pOwner;
    m_nIconId = nIconId;
    m_nCallbackMessage = nCallbackMessage;
    m_hIcon = hIcon;
    m_strTip = QString::fromStdString(TruncateUtf8(strTip.toStdString(), kMaxTipBytes));
    // Hosts that draw the icon's menu themselves must still show the icon's own menu.
    m_pArea->SetMenu(TrayMenu());
    m_bActive = m_pArea->Add(m_hIcon, m_strTip);
    return m_bActive;
}

void CSystemTray::RemoveIcon() {
    if (!m_bActive)
        return;
    m_pArea->Delete();  // refused while hidden, which is fine: the icon is out either way
    m_bActive = false;
}

void CSystemTray::HideIcon() {
    if (!m_bActive || m_bHidden)
        return;
    m_pArea->Delete();
    m_bHidden = true;
}

void CSystemTray::ShowIcon() {
    if (!m_bActive || !m_bHidden)
        return;
    m_pArea->Add(m_hIcon, m_strTip);
    m_bHidden = false;
}

bool CSystemTray::SetIcon(const QIcon& hIcon) {
    if (!m_bActive)
        return false;
    // Kept even when refused, so the next ShowIcon puts this icon back.
    m_hIcon = hIcon;
    return m_pArea->Modify(m_hIcon);
}

bool CSystemTray::SetIcon(unsigned nIconResource) {
    return SetIcon(LoadVelkorIcon(nIconResource));
}

unsigned CSystemTray::MouseMessage(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
        case QSystemTrayIcon::Trigger:
            return kWmLButtonDown;
        case QSystemTrayIcon::Context:
            return kWmRButtonUp;
        case QSystemTrayIcon::DoubleClick:
            return kWmLButtonDblClk;
        case QSystemTrayIcon::MiddleClick:
            return kWmMButtonDown;
        case QSystemTrayIcon::Unknown:
            break;
    }
    return kWmMouseMove;
}

void CSystemTray::OnActivated(QSystemTrayIcon::ActivationReason reason) {
    const quintptr wParam = m_nIconId;
    const qintptr lParam = MouseMessage(reason);
    if (m_pOwner)
        emit CallbackMessage(m_nCallbackMessage, wParam, lParam);
    else
        OnTrayIconMessage(wParam, lParam);
}

QMenu* CSystemTray::TrayMenu() {
    if (m_pMenu)
        return m_pMenu.get();
    const MenuResource resource = LoadVelkorMenu(m_nIconId);
    if (resource.isNull())
        return nullptr;
    m_pMenu.reset(BuildPopupMenu(resource.popups.front()));
    connect(m_pMenu.get(), &QMenu::triggered, this,
            [this](QAction* action) { emit Command(MenuCommand(action)); });
    if (!m_pMenu->actions().isEmpty())
        m_pMenu->setDefaultAction(m_pMenu->actions().front());
    return m_pMenu.get();
}

qintptr CSystemTray::OnTrayIconMessage(quintptr wParam, qintptr lParam) {
    // A removed icon gets no mouse actions; one that arrives late is not ours any more.
    if (!m_bActive || wParam != m_nIconId)
        return 0;
    const unsigned message = static_cast<unsigned>(lParam) & 0xFFFFu;
    if (message == kWmRButtonUp) {
        QMenu* menu = TrayMenu();
        if (menu == nullptr)
            return 0;
        // Tray hosts that show the menu themselves have opened it already.
        if (!menu->isVisible())
            menu->popup(QCursor::pos());
        return 1;
    }
    if (message == kWmLButtonDown) {
        QMenu* menu = TrayMenu();
        if (menu == nullptr || menu->actions().isEmpty())
            return 0;
        emit Command(MenuCommand(menu->actions().front()));
        return 1;
    }
    return 1;
}
