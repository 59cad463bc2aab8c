#pragma once

#include <sys/types.h>

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;

// Reaps the processes we started, so that none is left behind as a zombie, and tells how
// each one ended. Nothing waits on the caller's thread: a process's end is seen through a
// pidfd in the event loop, or, where the kernel has no pidfd, by a non-blocking poll that
// runs only while such processes are alive. When the watch goes first, the processes
// still running are left to finish on their own.
class ChildWatch final : public QObject {
public:
    struct Exit {
        bool signalled = false;  // ended by a signal rather than by exit()
        int code = 0;            // the exit status, or the signal's number
    };
    using Ended = std::function<void(const Exit&)>;

    explicit ChildWatch(QObject* parent = nullptr);
    ~ChildWatch() override;

    // Watches `pid`, a child of this process; `ended`, if given, runs once it has ended.
    void Watch(pid_t pid, Ended ended = {});

    // Children not yet reaped.
    int Running() const { return static_cast<int>(m_children.size()); }

private:
    struct Child;
    void ReapAll();

    std::vector<std::unique_ptr<Child>> m_children;
    QTimer m_poll;
};
