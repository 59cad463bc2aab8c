/*
 * Spawns xdg-open for a target and later reports a bad end of it under the caller's group and
 * path. Open passes start errors back through *reason and queues each started child in m_pending;
 * Poll, driven by the timer, collects the exit statuses and drops the entries that are done. The
 * timer runs while entries are pending: Open starts it and Poll stops it once the list is empty.
 */
#include "OpenerWatch.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QFile>
#include <QStandardPaths>

#include <cstring>

#include "LaunchFailure.h"

namespace {

constexpr int kPollMs = 100;

}  // namespace

OpenerWatch::OpenerWatch() {
    m_poll.setInterval(kPollMs);
    QObject::connect(&m_poll, &QTimer::timeout, [this] { Poll(); });
}

bool OpenerWatch::Open(const QString& target, const QString& directory,
                       const QStringList& environment, const QString& group, const QString& path,
                       QString* reason) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        *reason = QStringLiteral("xdg-open is not installed (package xdg-utils)");
        return false;
    }
    const QByteArray program = QFile::encodeName(opener);
    const QByteArray argument = QFile::encodeName(target);
    char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(argument.constData()),
                    nullptr};
    std::vector<QByteArray> envBytes;
    std::vector<char*> envp;
    // envp holds bare pointers into envBytes, so they are taken once the list is complete, and
    // envBytes has to live until posix_spawn returns.
    for (const QString& entry : environment)
        envBytes.push_back(QFile::encodeName(entry));
    for (QByteArray& entry : envBytes)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The opener and what it starts get nothing of Velkor's beyond 0 to 2.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    const QByteArray dir = QFile::encodeName(directory);
    // The folder change happens in the child, so Velkor's own working directory stays as it was.
    if (!directory.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, dir.constData());
    pid_t pid = 0;
    const int error = posix_spawn(&pid, program.constData(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn hands back the error number as its result, so that is read here, not errno.
    if (error != 0) {
        *reason = QStringLiteral("xdg-open cannot be started: ") +
                  QString::fromLocal8Bit(std::strerror(error));
        return false;
    }
    m_pending.push_back({pid, target, group, path});
    // Starting a running QTimer begins its interval anew, so openings in quick succession would
    // keep putting the poll off.
    if (!m_poll.isActive())
        m_poll.start();
    return true;
}

void OpenerWatch::Poll() {
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        int status = 0;
        const pid_t done = ::waitpid(it->pid, &status, WNOHANG);
        // With WNOHANG, 0 means the child is still running, so its entry stays for the next tick.
        if (done == 0) {
            ++it;
            continue;
        }
        // done < 0: someone else reaped it (SIGCHLD ignored); there is nothing to report.
        if (done > 0 && WIFEXITED(status) && WEXITSTATUS(status) != 0) {
            ReportLaunchFailure(it->group, it->path,
                                QStringLiteral("xdg-open \"%1\" failed with exit status %2")
                                    .arg(it->target)
                                    .arg(WEXITSTATUS(status)));
        } else if (done > 0 && WIFSIGNALED(status)) {
            ReportLaunchFailure(it->group, it->path,
                                QStringLiteral("xdg-open \"%1\" was ended by signal %2")
                                    .arg(it->target)
                                    .arg(WTERMSIG(status)));
        }
        it = m_pending.erase(it);
    }
    if (m_pending.empty())
        m_poll.stop();
}
