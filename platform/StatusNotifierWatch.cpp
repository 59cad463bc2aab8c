/*
 * Follows who owns the watcher's name on the session bus and whether that watcher has a host. The
 * constructor asks once and waits; later a new owner or a host signal leads to AskHost, whose
 * answer arrives in OnHostAnswer. Those later results go through Set, which emits Changed only
 * when the state differs.
 */
#include "StatusNotifierWatch.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// A watcher that has not answered by then counts as having no host until a later signal.
constexpr int kStartAnswerMs = 2000;

QDBusMessage HostQuestion() {
    QDBusMessage message = QDBusMessage::createMethodCall(
        kWatcherService, kWatcherPath, kPropertiesInterface, QStringLiteral("Get"));
    message << kWatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    return message;
}

// Get wraps the property in a variant, hence the two steps to the bool. An error reply or an empty
// one counts as no host.
bool HostRegistered(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    return reply.arguments().front().value<QDBusVariant>().variant().toBool();
}

}  // namespace

StatusNotifierWatch::StatusNotifierWatch()
    : m_bus(QDBusConnection::sessionBus()),
      m_names(kWatcherService, m_bus, QDBusServiceWatcher::WatchForOwnerChange) {
    if (!m_bus.isConnected())
        return;
    connect(&m_names, &QDBusServiceWatcher::serviceOwnerChanged, this,
            &StatusNotifierWatch::OnOwnerChanged);
    // A watcher may be up before its host: the tray counts only once a host shows items.
    for (const char* member : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"}) {
        m_bus.connect(kWatcherService, kWatcherPath, kWatcherService, QString::fromLatin1(member),
                      this, SLOT(OnHostChanged()));
    }
    // The first answer is needed before the window decides where a minimise goes, so it is
    // waited for, briefly; later changes arrive as signals.
    if (m_bus.interface()->isServiceRegistered(kWatcherService))
        m_bPresent = HostRegistered(m_bus.call(HostQuestion(), QDBus::Block, kStartAnswerMs));
}

void StatusNotifierWatch::OnOwnerChanged(const QString&, const QString&, const QString& newOwner) {
    // An empty new owner means the name has left the bus, so there is nobody to ask.
    if (newOwner.isEmpty())
        Set(false);
    else
        AskHost();
}

void StatusNotifierWatch::OnHostChanged() {
    AskHost();
}

void StatusNotifierWatch::AskHost() {
    // Owned by the watch, so an answer still pending when the watch is destroyed calls nothing.
    auto* call = new QDBusPendingCallWatcher(m_bus.asyncCall(HostQuestion()), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, &StatusNotifierWatch::OnHostAnswer);
}

void StatusNotifierWatch::OnHostAnswer(QDBusPendingCallWatcher* call) {
    call->deleteLater();
    Set(HostRegistered(call->reply()));
}

void StatusNotifierWatch::Set(bool bPresent) {
    if (bPresent == m_bPresent)
        return;
    m_bPresent = bPresent;
    emit Changed(m_bPresent);
}
