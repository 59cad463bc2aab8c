#pragma once

#include <QDir>
#include <QFile>

// The sockets this process holds open: a Wayland watch's own connection to the compositor
// shows as one more beside Qt's while it runs.
inline int OpenSockets() {
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System)) {
        if (QFile::symLinkTarget(fds.filePath(fd)).contains(QLatin1String("socket:")))
            ++count;
    }
    return count;
}
