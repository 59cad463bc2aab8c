#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QDBusConnection>
#include <QList>
#include <QObject>

#include "ProgramScopes.h"

class QDBusMessage;

// Scopes from the user's service manager (systemd --user) on the session bus: one
// StartTransientUnit call per program, mode "fail", with the process, Slice=app.slice and
// CollectMode=inactive-or-failed. A reply only says that a job was queued; the job can still
// fail (the manager refuses a process outside its tree, "Permission denied"), so the outcome
// is the job's result in JobRemoved, which the manager sends once subscribed to.
//
// Scopes are asked for only where Velkor itself runs in the manager's tree, as it does when
// the session starts it (app-velkor@autostart.service) or a launcher that puts programs in
// scopes of their own does.
class SystemdScopes final : public QObject, public ProgramScopes {
    Q_OBJECT

public:
    // `cgroups`: this process's /proc/self/cgroup, read by the caller.
    SystemdScopes(QDBusConnection bus, const QByteArray& cgroups);

    QString Unavailable() const override { return m_unavailable; }
    void Request(qint64 pid, const QString& unit, const QString& description, Done done) override;

    // True when `cgroups` (a /proc/PID/cgroup text) places the process in a unit of the
    // service manager of user `uid`, in either cgroup hierarchy.
    static bool InUserManagerTree(const QByteArray& cgroups, uid_t uid);

private slots:
    void OnJobRemoved(const QDBusMessage& signal);

private:
    struct Pending {
        qint64 pid = 0;
        QString unit;
        QString description;
        Done done;
    };
    struct Waiting {
        quint64 serial = 0;
        QString unit;
        Done done;
    };
    void Send();
    // Ends the request `serial`, or the first one still waiting for `unit` when it is 0.
    void Finish(quint64 serial, const QString& unit, const QString& failure);

    QDBusConnection m_bus;
    QString m_unavailable;
    bool m_subscribed = false;
    bool m_following = false;  // JobRemoved reaches us
    QList<Pending> m_queued;   // asked for since the last pass of the event loop
    QList<Waiting> m_waiting;  // sent, until the job has ended
    quint64 m_serial = 0;
};
