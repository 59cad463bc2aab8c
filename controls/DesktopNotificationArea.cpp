#include "DesktopNotificationArea.h"

DesktopNotificationArea::DesktopNotificationArea() {
    m_commit.setSingleShot(true);
    m_commit.setInterval(0);
    QObject::connect(&m_commit, &QTimer::timeout, &m_commit, [this] { Commit(); });
    QObject::connect(&m_statusNotifier, &StatusNotifierWatch::Changed, &m_commit,
                     [this] { OnHostChanged(); });
    QObject::connect(&m_x11Tray, &X11TrayWatch::Changed, &m_commit, [this] { OnHostChanged(); });
    m_bWasAvailable = IsAvailable();
}

DesktopNotificationArea::~DesktopNotificationArea() = default;

QSystemTrayIcon* DesktopNotificationArea::Icon() const {
    if (!m_pIcon && (m_statusNotifier.IsPresent() || m_x11Tray.IsPresent())) {
        m_pIcon = std::make_unique<QSystemTrayIcon>();
        QObject::connect(m_pIcon.get(), &QSystemTrayIcon::activated,
                         [this](QSystemTrayIcon::ActivationReason reason) {
                             if (onActivated)
                                 onActivated(reason);
                         });
    }
    return m_pIcon.get();
}

bool DesktopNotificationArea::IsAvailable() const {
    // Qt's own answer once it has an icon: it knows which kind of tray it can use. But only
    // while a tray is there: Qt 6.4 keeps saying yes after a standalone XEmbed tray (trayer)
    // has ended, which would leave the window hidden in a tray that is gone.
    const bool present = m_statusNotifier.IsPresent() || m_x11Tray.IsPresent();
    return present && Icon() != nullptr && QSystemTrayIcon::isSystemTrayAvailable();
}

void DesktopNotificationArea::OnHostChanged() {
    const bool available = IsAvailable();
    if (available == m_bWasAvailable)
        return;
    m_bWasAvailable = available;
    if (onAvailabilityChanged)
        onAvailabilityChanged(available);
}

bool DesktopNotificationArea::Add(const QIcon& icon, const QString& strTip) {
    if (m_bIn || !IsAvailable())
        return false;
    m_pIcon->setIcon(icon);
    m_pIcon->setToolTip(strTip);
    m_pIcon->setContextMenu(m_pMenu);
    m_bIn = true;
    m_commit.start();
    return true;
}

bool DesktopNotificationArea::Modify(const QIcon& icon) {
    if (!m_bIn)
        return false;
    m_pIcon->setIcon(icon);
    return true;
}

bool DesktopNotificationArea::Delete() {
    if (!m_bIn)
        return false;
    m_bIn = false;
    m_commit.start();
    return true;
}

void DesktopNotificationArea::SetMenu(QMenu* pMenu) {
    m_pMenu = pMenu;
    if (m_pIcon)
        m_pIcon->setContextMenu(pMenu);
}

void DesktopNotificationArea::Commit() {
    if (m_pIcon && m_pIcon->isVisible() != m_bIn)
        m_pIcon->setVisible(m_bIn);
}
