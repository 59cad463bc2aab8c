#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QtGlobal>

#include "StartListener.h"

// Velkor's GNOME Shell extension (packaging/gnome-shell), which GNOME needs to start a program
// minimised or without the focus: GNOME offers clients no way to do either to another
// program's windows. Each started program is handed to it; where it does not answer (another
// desktop, the extension not enabled) nothing is said.
class ShellExtensionStarts final : public QObject, public StartListener {
    Q_OBJECT

public:
    // `bus` is the session bus the shell is on; one that is not connected is never called.
    explicit ShellExtensionStarts(QDBusConnection bus);

    // Tells the extension that `pid` was started just now: its new windows and those of the
    // processes it starts are to leave the focus where it was, and to be minimised when
    // `minimize`. Told once the event loop runs again, in one call for all started till then.
    void Started(qint64 pid, bool minimize) override;

private:
    void Send();

    QDBusConnection m_bus;
    QList<uint> m_minimized;  // started since the last call, to be minimised
    QList<uint> m_shown;
};
