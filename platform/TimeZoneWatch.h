#pragma once

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

// Tells when the system's time zone changes: timedatectl and the desktops' settings replace
// /etc/localtime (a link into the zone database), an upgrade of the zone data may rewrite
// it. The C library reads the zone only once unless asked, so the watch has it read again
// (tzset) before it says so.
class TimeZoneWatch : public QObject {
    Q_OBJECT

public:
    explicit TimeZoneWatch(const QString& path = QStringLiteral("/etc/localtime"),
                           QObject* parent = nullptr);

signals:
    void Changed();

private:
    void OnSomethingChanged();
    // What the zone file is now: where the link points, and the file's identity and age.
    QByteArray Signature() const;

    QString m_path;
    QByteArray m_signature;
    QFileSystemWatcher m_watcher;
};
