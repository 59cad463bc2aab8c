// A stand-in StatusNotifierWatcher with a host, for the end-to-end checks: it owns the
// watcher's name on the session bus and prints one line for every item that registers,
// "registered <service>", followed by "shown <service>" when the item answers on the bus or
// "invalid <service>" when it is already gone (what waybar logs as an invalid item).
//
// With --late-host it starts as a watcher daemon without a host, as one started ahead of
// its panel: hosts register through RegisterStatusNotifierHost ("host registered
// <service>") and count until their name leaves the bus ("host unregistered <service>"),
// each change announced with the watcher's signals.
// With --host it is such a host instead: it takes a host name, registers it with the
// watcher, says "ready" and stays until it is ended.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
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
    explicit Watcher(bool lateHost) : m_lateHost(lateHost) {
        m_hostNames.setConnection(QDBusConnection::sessionBus());
        m_hostNames.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
        connect(&m_hostNames, &QDBusServiceWatcher::serviceUnregistered, this,
                [this](const QString& host) {
                    m_hostNames.removeWatchedService(host);
                    m_hosts.removeAll(host);
                    Say("host unregistered", host);
                    emit StatusNotifierHostUnregistered();
                });
    }
    QStringList Items() const { return m_items; }
    bool HostRegistered() const { return !m_lateHost || !m_hosts.isEmpty(); }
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
    void RegisterStatusNotifierHost(const QString& service, const QDBusMessage& message) {
        if (!m_lateHost)
            return;
        // The host's own connection is what leaves the bus when the panel ends.
        const QString host = message.service();
        if (m_hosts.contains(host))
            return;
        m_hosts << host;
        m_hostNames.addWatchedService(host);
        Say("host registered", service);
        emit StatusNotifierHostRegistered();
    }

signals:
    void StatusNotifierItemRegistered(const QString& item);
    void StatusNotifierItemUnregistered(const QString& item);
    void StatusNotifierHostRegistered();
    void StatusNotifierHostUnregistered();

private:
    const bool m_lateHost;
    QStringList m_items;
    QStringList m_hosts;  // the hosts' connections
    QDBusServiceWatcher m_hostNames;
};

// A host that shows nothing: it only takes its name and registers it with the watcher.
int RunHost(QDBusConnection bus) {
    const QString name =
        QStringLiteral("org.kde.StatusNotifierHost-%1").arg(QCoreApplication::applicationPid());
    if (!bus.registerService(name)) {
        std::fputs("sni_watcher: cannot take a host name on the session bus\n", stderr);
        return 1;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, QStringLiteral("/StatusNotifierWatcher"), kService,
                                       QStringLiteral("RegisterStatusNotifierHost"));
    call << name;
    const QDBusMessage reply = bus.call(call);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        std::fprintf(stderr, "sni_watcher: the watcher refused the host: %s\n",
                     qPrintable(reply.errorMessage()));
        return 1;
    }
    Say("ready", name);
    return QCoreApplication::exec();
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QStringList args = QCoreApplication::arguments();
    if (args.contains(QStringLiteral("--host")))
        return RunHost(bus);
    Watcher watcher(args.contains(QStringLiteral("--late-host")));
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
