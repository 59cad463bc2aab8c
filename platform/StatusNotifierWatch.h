#pragma once

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>

class QDBusPendingCallWatcher;

// Whether the session bus has a StatusNotifierWatcher with a host that shows its items (a
// panel's tray, waybar, KDE's or GNOME's AppIndicator extension), followed as panels start
// and end. Signal-driven: nothing is asked of the bus between changes.
class StatusNotifierWatch final : public QObject {
    Q_OBJECT

public:
    StatusNotifierWatch();

    bool IsPresent() const { return m_bPresent; }

signals:
    void Changed(bool bPresent);

private slots:
    // The watcher's own signals; they carry nothing we need beyond "ask again".
    void OnHostChanged();

private:
    void OnOwnerChanged(const QString& service, const QString& oldOwner, const QString& newOwner);
    void AskHost();
    void OnHostAnswer(QDBusPendingCallWatcher* call);
    void Set(bool bPresent);

    QDBusConnection m_bus;
    QDBusServiceWatcher m_names;
    bool m_bPresent = false;
};
