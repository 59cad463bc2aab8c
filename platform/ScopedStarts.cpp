#include "ScopedStarts.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <utility>

#include "DetachedSpawn.h"
#include "ProgramScopes.h"
#include "ScopeUnitName.h"

namespace {

// How much longer than Velkor's bound the gate waits by itself: long enough that a busy
// event loop still gets to release the start once its scope is there.
constexpr std::chrono::milliseconds kGateGrace(2000);

}  // namespace

struct ScopedStarts::Hold {
    quint64 serial = 0;
    int socket = -1;  // our end; the gate's is its fd 3
    bool held = true;
    Started started;
    std::unique_ptr<QSocketNotifier> notifier;

    ~Hold() {
        notifier.reset();
        if (socket >= 0)
            ::close(socket);  // lets a start still held go on at once
    }
};

ScopedStarts::ScopedStarts(ProgramScopes& scopes, QString gate, std::function<quint64()> random,
                           std::chrono::milliseconds bound)
    : m_scopes(scopes), m_gate(std::move(gate)), m_random(std::move(random)), m_bound(bound) {}

ScopedStarts::~ScopedStarts() = default;

int ScopedStarts::Held() const {
    return static_cast<int>(
        std::count_if(m_holds.begin(), m_holds.end(), [](const auto& hold) { return hold->held; }));
}

void ScopedStarts::NoScopes(const QString& reason) {
    if (m_toldNoScopes)
        return;
    m_toldNoScopes = true;
    const QByteArray line =
        QStringLiteral("velkor: started programs run without a systemd scope of their own: %1\n")
            .arg(reason)
            .toUtf8();
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
}

int ScopedStarts::Start(const Program& program, pid_t* pid, Started started) {
    const QString unavailable = m_scopes.Unavailable();
    int ends[2] = {-1, -1};
    if (!unavailable.isEmpty() ||
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0) {
        NoScopes(unavailable.isEmpty() ? QString::fromLocal8Bit(std::strerror(errno))
                                       : unavailable);
        return SpawnDetached(program.program, program.arguments, program.directory, program.changes,
                             pid);
    }
    const QStringList gated =
        QStringList{QString::number((m_bound + kGateGrace).count()), program.program} +
        program.arguments;
    const int error =
        SpawnDetached(m_gate, gated, program.directory, program.changes, pid, ends[1]);
    ::close(ends[1]);
    if (error != 0) {
        ::close(ends[0]);
        NoScopes(
            QStringLiteral("%1: %2").arg(m_gate, QString::fromLocal8Bit(std::strerror(error))));
        return SpawnDetached(program.program, program.arguments, program.directory, program.changes,
                             pid);
    }

    auto hold = std::make_unique<Hold>();
    const quint64 serial = ++m_serial;
    hold->serial = serial;
    hold->socket = ends[0];
    hold->started = std::move(started);
    // Readable when the gate has gone: at its exec (end of file) or its failure (an errno).
    hold->notifier = std::make_unique<QSocketNotifier>(ends[0], QSocketNotifier::Read);
    connect(hold->notifier.get(), &QSocketNotifier::activated, this,
            [this, serial] { Ended(serial); });
    m_holds.push_back(std::move(hold));

    const QString unit = ProgramScopeName(program.id, m_random());
    //: A started program's systemd scope, as `systemctl --user status` shows it; %1 is the
    //: program's desktop ID or executable name.
    const QString description = tr("%1, started by Velkor").arg(program.id);
    m_scopes.Request(*pid, unit, description,
                     [self = QPointer<ScopedStarts>(this), serial](const QString& failure) {
                         if (self)
                             self->Release(serial, failure);
                     });
    QTimer::singleShot(m_bound, this, [this, serial] {
        Release(serial, QStringLiteral("the service manager did not move a program within %1 ms")
                            .arg(m_bound.count()));
    });
    return 0;
}

void ScopedStarts::Release(quint64 serial, const QString& failure) {
    const auto it = std::find_if(m_holds.begin(), m_holds.end(),
                                 [serial](const auto& hold) { return hold->serial == serial; });
    if (it == m_holds.end() || !(*it)->held)
        return;
    (*it)->held = false;
    // The gate reads end of file and execs; our end stays open for what it says then.
    ::shutdown((*it)->socket, SHUT_WR);
    if (!failure.isEmpty())
        NoScopes(failure);
}

void ScopedStarts::Ended(quint64 serial) {
    const auto it = std::find_if(m_holds.begin(), m_holds.end(),
                                 [serial](const auto& hold) { return hold->serial == serial; });
    if (it == m_holds.end())
        return;
    int error = 0;
    const ssize_t got = ::read((*it)->socket, &error, sizeof error);
    if (got < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    const Started started = std::move((*it)->started);
    // Not deleted here: it is the one telling us.
    (*it)->notifier->setEnabled(false);
    (*it)->notifier.release()->deleteLater();
    m_holds.erase(it);
    if (started)
        started(got == sizeof error ? QString::fromLocal8Bit(std::strerror(error)) : QString());
}
