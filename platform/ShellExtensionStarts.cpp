#include "ShellExtensionStarts.h"

#include <QCoreApplication>
#include <QDBusMessage>

ShellExtensionStarts::ShellExtensionStarts(QDBusConnection bus) : m_bus(std::move(bus)) {}

void ShellExtensionStarts::Started(qint64 pid, bool minimize) {
    if (pid <= 0 || !m_bus.isConnected())
        return;
    // A group's programs go in one call after its start, not one each during it: the call's
    // marshalling and the wake of Qt's bus thread slowed the start itself. The extension
    // keeps a window that comes before the call for a few seconds.
    if (m_minimized.isEmpty() && m_shown.isEmpty())
        QMetaObject::invokeMethod(this, &ShellExtensionStarts::Send, Qt::QueuedConnection);
    (minimize ? m_minimized : m_shown).append(static_cast<uint>(pid));
}

void ShellExtensionStarts::Send() {
    for (const bool minimize : {true, false}) {
        QList<uint>& pids = minimize ? m_minimized : m_shown;
        if (pids.isEmpty())
            continue;
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.gnome.Shell"), QStringLiteral("/example/velkor/Starts"),
            QStringLiteral("example.velkor.Starts"), QStringLiteral("Watch"));
        // Elsewhere than on GNOME the bus must not try to start a shell for us.
        call.setAutoStartService(false);
        call << QVariant::fromValue(pids) << static_cast<uint>(QCoreApplication::applicationPid())
             << minimize;
        pids.clear();
        // Sent without waiting for an answer: a shell that hangs must not hold Velkor up.
        m_bus.send(call);
    }
}
