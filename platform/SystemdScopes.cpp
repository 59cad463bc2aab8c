#include "SystemdScopes.h"

#include <unistd.h>

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

const QString kService = QStringLiteral("org.freedesktop.systemd1");
const QString kPath = QStringLiteral("/org/freedesktop/systemd1");
const QString kManager = QStringLiteral("org.freedesktop.systemd1.Manager");

// A job the manager never ends, or never tells of (it was restarted), is given up after this.
constexpr int kGiveUpMs = 30000;

QDBusMessage Call(const QString& method) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kManager, method);
    // On a bus without the manager, the bus must not try to start one (seen: dbus-daemon ran
    // the activation file systemd installs, which fails, for every call).
    call.setAutoStartService(false);
    return call;
}

}  // namespace

// StartTransientUnit's a(sv) properties and its a(sa(sv)) auxiliary units.
struct UnitProperty {
    QString name;
    QDBusVariant value;
};
struct AuxiliaryUnit {
    QString name;
    QList<UnitProperty> properties;
};
Q_DECLARE_METATYPE(UnitProperty)
Q_DECLARE_METATYPE(AuxiliaryUnit)

QDBusArgument& operator<<(QDBusArgument& argument, const UnitProperty& property) {
    argument.beginStructure();
    argument << property.name << property.value;
    argument.endStructure();
    return argument;
}
const QDBusArgument& operator>>(const QDBusArgument& argument, UnitProperty& property) {
    argument.beginStructure();
    argument >> property.name >> property.value;
    argument.endStructure();
    return argument;
}
QDBusArgument& operator<<(QDBusArgument& argument, const AuxiliaryUnit& unit) {
    argument.beginStructure();
    argument << unit.name << unit.properties;
    argument.endStructure();
    return argument;
}
const QDBusArgument& operator>>(const QDBusArgument& argument, AuxiliaryUnit& unit) {
    argument.beginStructure();
    argument >> unit.name >> unit.properties;
    argument.endStructure();
    return argument;
}

SystemdScopes::SystemdScopes(QDBusConnection bus, const QByteArray& cgroups)
    : m_bus(std::move(bus)) {
    if (!m_bus.isConnected())
        m_unavailable = QStringLiteral("there is no session bus");
    else if (!InUserManagerTree(cgroups, ::getuid()))
        // The manager takes a process into a scope only from within its own tree.
        m_unavailable = QStringLiteral("Velkor does not run under the user's service manager");
}

bool SystemdScopes::InUserManagerTree(const QByteArray& cgroups, uid_t uid) {
    const QByteArray manager = "/user@" + QByteArray::number(uid) + ".service";
    for (const QByteArray& line : cgroups.split('\n')) {
        // "hierarchy:controllers:path"; the manager's tree is the same in each hierarchy it uses.
        const qsizetype path = line.indexOf(':', line.indexOf(':') + 1) + 1;
        if (path <= 0)
            continue;
        const QByteArray where = line.mid(path);
        const qsizetype at = where.indexOf(manager + '/');
        // The manager's own init.scope is no unit a user's program runs in.
        if (at >= 0 && !where.mid(at + manager.size()).startsWith("/init.scope"))
            return true;
    }
    return false;
}

void SystemdScopes::Request(qint64 pid, const QString& unit, const QString& description,
                            Done done) {
    // Sent from the event loop's next pass, not during the group's start: building and
    // sending the calls, and the wake of Qt's bus thread, would slow the start itself.
    if (m_queued.isEmpty())
        QMetaObject::invokeMethod(this, &SystemdScopes::Send, Qt::QueuedConnection);
    m_queued.append({pid, unit, description, std::move(done)});
}

void SystemdScopes::Send() {
    if (!m_subscribed) {
        qDBusRegisterMetaType<UnitProperty>();
        qDBusRegisterMetaType<QList<UnitProperty>>();
        qDBusRegisterMetaType<AuxiliaryUnit>();
        qDBusRegisterMetaType<QList<AuxiliaryUnit>>();
        // The match first, then Subscribe: the manager sends JobRemoved only to subscribers,
        // and handles our calls in order, so no job of ours ends unseen.
        // WORKAROUND: Qt 6.4 refuses a slot typed after the signal (uint, QDBusObjectPath,
        // QString, QString): connect() returns false. The message itself is taken.
        m_following = m_bus.connect(kService, kPath, kManager, QStringLiteral("JobRemoved"), this,
                                    SLOT(OnJobRemoved(QDBusMessage)));
        m_bus.send(Call(QStringLiteral("Subscribe")));
        m_subscribed = true;
    }
    if (!m_following) {
        // Without the jobs' ends a start would only wait for nothing.
        for (const Pending& request : std::exchange(m_queued, {}))
            request.done(QStringLiteral("the service manager's jobs cannot be followed"));
        return;
    }
    const QList<Pending> queued = std::exchange(m_queued, {});
    for (const Pending& request : queued) {
        QDBusMessage call = Call(QStringLiteral("StartTransientUnit"));
        const QList<UnitProperty> properties = {
            {QStringLiteral("PIDs"),
             QDBusVariant(QVariant::fromValue(QList<uint>{static_cast<uint>(request.pid)}))},
            {QStringLiteral("Slice"), QDBusVariant(QStringLiteral("app.slice"))},
            {QStringLiteral("CollectMode"), QDBusVariant(QStringLiteral("inactive-or-failed"))},
            {QStringLiteral("Description"), QDBusVariant(request.description)},
        };
        call << request.unit << QStringLiteral("fail") << QVariant::fromValue(properties)
             << QVariant::fromValue(QList<AuxiliaryUnit>{});
        const quint64 serial = ++m_serial;
        m_waiting.append({serial, request.unit, request.done});
        auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, serial](QDBusPendingCallWatcher* answered) {
                    answered->deleteLater();
                    // A job was queued: its end comes as JobRemoved.
                    if (answered->isError())
                        Finish(serial, {}, answered->error().message());
                });
        QTimer::singleShot(kGiveUpMs, this, [this, serial] {
            Finish(serial, {}, QStringLiteral("the service manager did not end the scope's job"));
        });
    }
}

void SystemdScopes::OnJobRemoved(const QDBusMessage& signal) {
    // (id, job, unit, result)
    const QList<QVariant> arguments = signal.arguments();
    if (arguments.size() != 4)
        return;
    const QString unit = arguments[2].toString();
    const QString result = arguments[3].toString();
    Finish(
        0, unit,
        result == u"done" ? QString() : QStringLiteral("the scope's job ended \"%1\"").arg(result));
}

void SystemdScopes::Finish(quint64 serial, const QString& unit, const QString& failure) {
    const auto waiting = std::find_if(m_waiting.begin(), m_waiting.end(), [&](const Waiting& w) {
        return serial != 0 ? w.serial == serial : w.unit == unit;
    });
    if (waiting == m_waiting.end())
        return;  // not ours, or told already
    const Done done = std::move(waiting->done);
    m_waiting.erase(waiting);
    done(failure);
}
