#pragma once

#include <sys/types.h>

#include <QString>
#include <QStringList>
#include <QTimer>

#include <vector>

// Hands files and URLs to the desktop's opener (xdg-open) and reports the ones it fails
// to open. The opener's exit status comes after Open has returned, so it is collected by
// a non-blocking poll while openers are running: nothing waits on the caller's thread,
// and no opener is left behind as a zombie. When Velkor ends first, an opener still
// running is left to finish on its own.
class OpenerWatch {
public:
    OpenerWatch();

    // Starts the opener for target with the given environment ("NAME=value"). False,
    // with *reason, when it cannot be started; a later failure is reported under group.
    bool Open(const QString& target, const QString& directory, const QStringList& environment,
              const QString& group, const QString& path, QString* reason);

private:
    void Poll();

    struct Pending {
        pid_t pid;
        QString target;
        QString group;
        QString path;
    };
    std::vector<Pending> m_pending;
    QTimer m_poll;
};
