// A stand-in StatusNotifierWatcher with a host, for the end-to-end checks: it owns the
// watcher's name on the session bus and prints one line for every item that registers,
// "registered <service>", followed by "shown <service>" when the item answers on the bus or
// "invalid <service>" when it is already gone (what waybar logs as an invalid item).
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QStringList>
#include <cstdio>

namespace {

const QString kService = QStringLiteral("org.kde.StatusNotifierWatcher");

void Say(const char* what, const QString& service) {
    std::printf("%s %s\n", what, qPrintable(service));
    std::fflush(stdout);
}

}  // namespace

class Watcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ Items)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ HostRegistered)
    Q_PROPERTY(int ProtocolVersion READ ProtocolVersion)

public:
    QStringList Items() const { return m_items; }
    bool HostRegistered() const { return true; }
    int ProtocolVersion() const { return 0; }

public slots:
    void RegisterStatusNotifierItem(const QString& service, const QDBusMessage& message) {
        // An item may name its bus connection or only its object path.
        const QString name = service.startsWith(u'/') ? message.service() : service;
        const QString path =
            service.startsWith(u'/') ? service : QStringLiteral("/StatusNotifierItem");
        Say("registered", name);
        m_items << name + path;
        emit StatusNotifierItemRegistered(name + path);
        // Ask the item for its id, as a host does before it shows the item.
        QDBusMessage question = QDBusMessage::createMethodCall(
            name, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        question << QStringLiteral("org.kde.StatusNotifierItem") << QStringLiteral("Id");
        auto* call =
            new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(question), this);
        connect(call, &QDBusPendingCallWatcher::finished, this, [name](QDBusPendingCallWatcher* c) {
            Say(c->isError() ? "invalid" : "shown", name);
            c->deleteLater();
        });
    }
    void RegisterStatusNotifierHost(const QString&) {}

signals:
    void StatusNotifierItemRegistered(const QString& item);
    void StatusNotifierItemUnregistered(const QString& item);
    void StatusNotifierHostRegistered();

private:
    QStringList m_items;
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    Watcher watcher;
    if (!bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                QDBusConnection::ExportAllProperties) ||
        !bus.registerService(kService)) {
        std::fputs("sni_watcher: cannot take the watcher's name on the session bus\n", stderr);
        return 1;
    }
    Say("ready", kService);
    return app.exec();
}

#include "sni_watcher.moc"
