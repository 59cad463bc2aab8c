#include "ShellExtensionStarts.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>

namespace {

// A shell that hangs must not hold up a group's start for long.
constexpr int kTimeoutMs = 500;

}  // namespace

void ShellExtensionStarts::Started(qint64 pid, bool minimize) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (pid <= 0 || !bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.gnome.Shell"), QStringLiteral("/example/velkor/Starts"),
        QStringLiteral("example.velkor.Starts"), QStringLiteral("Watch"));
    // Elsewhere than on GNOME the bus must not try to start a shell for us.
    call.setAutoStartService(false);
    call << QVariant::fromValue(QList<uint>{static_cast<uint>(pid)})
         << static_cast<uint>(QCoreApplication::applicationPid()) << minimize;
    // Waited for, so that the shell knows the program before its first window appears.
    bus.call(call, QDBus::Block, kTimeoutMs);
}
