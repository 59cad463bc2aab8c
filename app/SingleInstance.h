#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

// One running copy per user and settings file. Two copies would fire every alarm twice, and
// the last one to close would overwrite the other's edits.
//
// The first copy holds a lock file and listens on a local socket, both in the user's
// runtime folder ($XDG_RUNTIME_DIR) and named after the settings file. A later start finds
// the lock taken, asks the running copy through the socket to show its window, and ends.
// A lock whose process is gone (a killed copy) is taken over, and its socket replaced.
class SingleInstance final : public QObject {
    Q_OBJECT

public:
    enum class Claim {
        First,       // this is the running copy now
        HandedOver,  // another copy runs and was asked to show itself
        NoAnswer,    // another copy holds the lock but does not answer
    };

    // `settingsFile` names what one copy stands for.
    explicit SingleInstance(const QString& settingsFile);
    ~SingleInstance() override;

    // Becomes the running copy, or hands over to the one that is. Blocks for at most a few
    // seconds: a copy starting at the same moment may hold the lock and not listen yet.
    Claim ClaimOrHandOver();

    // Where the lock and the socket live for a settings file.
    static QString LockPath(const QString& settingsFile);
    static QString SocketPath(const QString& settingsFile);

signals:
    // A later start asked this copy to show its window.
    void ShowRequested();

private:
    void Listen();
    bool HandOver() const;
    void OnConnection();

    QString m_strSocket;
    QLockFile m_lock;
    QLocalServer m_server;
};
