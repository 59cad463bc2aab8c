#include "ShellExtensionStarts.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QList>

ShellExtensionStarts::ShellExtensionStarts(QDBusConnection bus) : m_bus(std::move(bus)) {}

void ShellExtensionStarts::Started(qint64 pid, bool minimize) {
    if (pid <= 0 || !m_bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.gnome.Shell"), QStringLiteral("/example/velkor/Starts"),
        QStringLiteral("example.velkor.Starts"), QStringLiteral("Watch"));
    // Elsewhere than on GNOME the bus must not try to start a shell for us.
    call.setAutoStartService(false);
    call << QVariant::fromValue(QList<uint>{static_cast<uint>(pid)})
         << static_cast<uint>(QCoreApplication::applicationPid()) << minimize;
    // Sent without waiting for an answer (and marked as wanting none): the extension keeps a
    // window that comes before the call for a few seconds, and a shell that hangs must not
    // hold up the group's start.
    m_bus.send(call);
}
