#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <vector>

// The processes started in the last seconds whose windows are to be minimised. Each counts
// for a while after its start, and so does every process it starts meanwhile; once the
// last has run out, `expired` is called, so a watch holds nothing between starts.
class StartedProcesses final : public QObject {
public:
    StartedProcesses(std::chrono::milliseconds period, std::function<void()> expired);

    void Add(qint64 pid);
    // A start is coming: should none be added within the period, `expired` is called all the
    // same, so a watch opened for it does not stay.
    void Expect();
    void Clear();
    bool IsEmpty() const { return m_started.empty(); }
    // Whether a window of process `pid` belongs to one of the started programs.
    bool Owns(qint64 pid) const;

private:
    struct Started {
        qint64 pid;
        QDeadlineTimer deadline;
    };

    void Expire();

    std::chrono::milliseconds m_period;
    std::function<void()> m_expired;
    std::vector<Started> m_started;
    QTimer m_expiry;
};
