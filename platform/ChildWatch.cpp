#include "ChildWatch.h"

#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QSocketNotifier>

#include <algorithm>
#include <utility>

namespace {

constexpr int kPollMs = 100;

// WORKAROUND: glibc 2.36's <sys/pidfd.h> declares pidfd_open without C linkage, so C++
// cannot link against it; the system call is the same.
int PidfdOpen(pid_t pid) {
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

}  // namespace

struct ChildWatch::Child {
    pid_t pid = 0;
    int pidfd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    Ended ended;

    ~Child() {
        notifier.reset();
        if (pidfd >= 0)
            ::close(pidfd);
    }
};

ChildWatch::ChildWatch(QObject* parent) : QObject(parent) {
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &ChildWatch::ReapAll);
}

ChildWatch::~ChildWatch() = default;

void ChildWatch::Watch(pid_t pid, Ended ended) {
    auto child = std::make_unique<Child>();
    child->pid = pid;
    child->ended = std::move(ended);
    child->pidfd = PidfdOpen(pid);
    if (child->pidfd >= 0) {
        child->notifier = std::make_unique<QSocketNotifier>(child->pidfd, QSocketNotifier::Read);
        connect(child->notifier.get(), &QSocketNotifier::activated, this, &ChildWatch::ReapAll);
    } else if (!m_poll.isActive()) {
        m_poll.start();
    }
    m_children.push_back(std::move(child));
}

void ChildWatch::ReapAll() {
    // The callbacks run once the list is settled: one may start and watch another process.
    std::vector<std::pair<Ended, Exit>> ended;
    for (auto it = m_children.begin(); it != m_children.end();) {
        int status = 0;
        const pid_t done = ::waitpid((*it)->pid, &status, WNOHANG);
        if (done == 0) {
            ++it;
            continue;
        }
        // done < 0: someone else reaped it (SIGCHLD ignored); there is nothing to tell.
        if (done > 0 && (*it)->ended) {
            Exit exit;
            exit.signalled = WIFSIGNALED(status);
            exit.code = exit.signalled ? WTERMSIG(status) : WEXITSTATUS(status);
            ended.emplace_back(std::move((*it)->ended), exit);
        }
        it = m_children.erase(it);
    }
    if (std::none_of(m_children.begin(), m_children.end(),
                     [](const auto& child) { return child->pidfd < 0; }))
        m_poll.stop();
    for (const auto& [callback, exit] : ended)
        callback(exit);
}
