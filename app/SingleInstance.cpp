#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <cstdio>

namespace {

// A copy that has just taken the lock answers once its window is built, which on a busy
// machine takes a while; a connected copy is alive, so its answer is worth waiting for.
constexpr int kGiveUpMilliseconds = 10000;
constexpr int kRetryMilliseconds = 50;
constexpr int kAnswerMilliseconds = 5000;
const QByteArray kShowRequest = "show\n";
const QByteArray kShowAnswer = "ok\n";

// The settings file's path hashed: any path gives a short name that fits a socket address.
QString BaseName(const QString& settingsFile) {
    const QByteArray hash =
        QCryptographicHash::hash(QDir::cleanPath(settingsFile).toUtf8(), QCryptographicHash::Sha1);
    return QStringLiteral("velkor-") + QString::fromLatin1(hash.toHex().left(16));
}

QString RuntimeFolder() {
    // $XDG_RUNTIME_DIR when it is usable; Qt falls back to a private folder of its own.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

}  // namespace

SingleInstance::SingleInstance(const QString& settingsFile)
    : m_strSocket(SocketPath(settingsFile)), m_lock(LockPath(settingsFile)) {
    // Only a lock whose process is gone is stale; a running copy may hold it for weeks.
    m_lock.setStaleLockTime(0);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::OnConnection);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::LockPath(const QString& settingsFile) {
    return RuntimeFolder() + u'/' + BaseName(settingsFile) + QStringLiteral(".lock");
}

QString SingleInstance::SocketPath(const QString& settingsFile) {
    return RuntimeFolder() + u'/' + BaseName(settingsFile) + QStringLiteral(".socket");
}

SingleInstance::Claim SingleInstance::ClaimOrHandOver() {
    const QDeadlineTimer deadline(kGiveUpMilliseconds);
    for (;;) {
        // tryLock takes over a lock whose process no longer runs.
        if (m_lock.tryLock(0)) {
            Listen();
            return Claim::First;
        }
        if (m_lock.error() != QLockFile::LockFailedError) {
            // No lock can be made here at all; running beats refusing to start.
            std::fprintf(stderr, "velkor: cannot create %s; not checking for another copy.\n",
                         qPrintable(m_lock.fileName()));
            return Claim::First;
        }
        if (HandOver())
            return Claim::HandedOver;
        if (deadline.hasExpired())
            return Claim::NoAnswer;
        // The copy holding the lock may have taken it a moment ago and not listen yet.
        QThread::msleep(kRetryMilliseconds);
    }
}

void SingleInstance::Listen() {
    // A killed copy leaves its socket behind; it is ours now that we hold the lock.
    QLocalServer::removeServer(m_strSocket);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(m_strSocket)) {
        std::fprintf(stderr, "velkor: cannot listen on %s: %s\n", qPrintable(m_strSocket),
                     qPrintable(m_server.errorString()));
    }
}

bool SingleInstance::HandOver() const {
    QLocalSocket socket;
    socket.connectToServer(m_strSocket);
    if (!socket.waitForConnected(kAnswerMilliseconds))
        return false;
    socket.write(kShowRequest);
    if (!socket.waitForBytesWritten(kAnswerMilliseconds))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(kAnswerMilliseconds))
            return false;
    }
    return socket.readLine() == kShowAnswer;
}

void SingleInstance::OnConnection() {
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            const bool show = socket->readLine() == kShowRequest;
            if (show)
                socket->write(kShowAnswer);
            socket->disconnectFromServer();
            if (show)
                emit ShowRequested();
        });
    }
}
