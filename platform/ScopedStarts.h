#pragma once

#include <sys/types.h>

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class ProgramScopes;

// Starts programs each in a systemd scope of its own (ProgramScopes), as the desktops' own
// launchers do, so that they belong to the session rather than to Velkor's unit: stopping that
// unit, or the out-of-memory killer taking it, no longer takes them along.
//
// A program that forks before it is moved leaves its children behind in Velkor's cgroup, so
// it is held before its exec: the start runs the gate program (ExecGate.cpp) with one end of
// a socket, and the gate becomes the program once Velkor shuts its end: when the scope's job
// has ended, done or failed, or the bound has passed. Nothing here waits: the start returns at
// once and the release comes from the event loop. The gate goes on by itself a little after
// the bound should Velkor hang, and at once should Velkor end.
//
// Where no scope can be had (no user manager, Velkor outside its tree, a failed call or job)
// programs start all the same, and one line on stderr per run says why.
class ScopedStarts final : public QObject {
    Q_OBJECT

public:
    struct Program {
        QString program;  // an absolute path
        QStringList arguments;
        QString directory;    // the working folder, ours when empty
        QStringList changes;  // to our environment, as SpawnDetached takes them
        QString id;           // the desktop ID, else the executable's name: names the scope
    };
    // For a held start, from the event loop: an empty text once the program runs, else why it
    // could not be started.
    using Started = std::function<void(const QString& failure)>;

    // `gate` is the gate program's path; `random` tells a program's scopes apart; a start is held
    // for `bound` at most.
    ScopedStarts(ProgramScopes& scopes, QString gate, std::function<quint64()> random,
                 std::chrono::milliseconds bound = std::chrono::milliseconds(1000));
    ~ScopedStarts() override;

    // Starts the program detached (SpawnDetached), in a scope of its own where one can be had.
    // Returns 0 and sets *pid, the process that becomes the program, or the errno of a start
    // that failed at once. A held start's exec comes later: `started` tells of it.
    int Start(const Program& program, pid_t* pid, Started started = {});

    // Starts still held before their exec.
    int Held() const;

private:
    struct Hold;
    void Release(quint64 serial, const QString& failure);
    void Ended(quint64 serial);
    void NoScopes(const QString& reason);

    ProgramScopes& m_scopes;
    QString m_gate;
    std::function<quint64()> m_random;
    std::chrono::milliseconds m_bound;
    quint64 m_serial = 0;
    bool m_toldNoScopes = false;
    std::vector<std::unique_ptr<Hold>> m_holds;  // until the program's exec, or its failure
};
