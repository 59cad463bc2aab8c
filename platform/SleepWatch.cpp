/*
 * Subscribes to logind's sleep signal and passes on only the wake.
 */
#include "SleepWatch.h"

#include <QDBusConnection>

SleepWatch::SleepWatch(QObject* parent) : QObject(parent) {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
                this, SLOT(OnPrepareForSleep(bool)));
}

// logind sends true before the sleep and false after it, so only false means a resume.
void SleepWatch::OnPrepareForSleep(bool bStarting) {
    if (!bStarting)
        emit Resumed();
}
