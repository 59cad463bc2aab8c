#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>
#include <cstdint>
#include <vector>

#include "MinimizeWatch.h"
#include "StartedProcesses.h"

class QSocketNotifier;
struct xcb_connection_t;

// The minimise watch of X11: the windows are caught as they map, any top-level window whose
// _NET_WM_PID is the started process or a process it started, and iconified.
//
// It talks to the X server of DISPLAY over a connection of its own, opened while programs are
// watched, so it works whatever Qt platform Velkor runs on: on a Wayland desktop it serves the
// programs that run under Xwayland. Without DISPLAY nothing is watched.
class X11MinimizeWatch final : public QObject, public MinimizeWatch {
public:
    explicit X11MinimizeWatch(std::chrono::milliseconds period = kPeriod);
    ~X11MinimizeWatch() override;

    bool Listen() override;
    bool Watch(qint64 pid, const QStringList& appIds) override;

private:
    // A window of another client, until it is judged.
    struct Tracked {
        std::uint32_t window;
        std::uint32_t root;
        bool mapped;
    };

    void Stop();
    void Dispatch();
    void Drain();
    void Handle(const void* event);
    void TrackExisting(std::uint32_t root);
    void Track(std::uint32_t window, std::uint32_t root);
    void Forget(std::uint32_t window);
    Tracked* Find(std::uint32_t window);
    void IconifyIfStarted(const Tracked& tracked);
    qint64 WindowPid(std::uint32_t window);
    bool IsRoot(std::uint32_t window) const;

    xcb_connection_t* m_connection = nullptr;
    QPointer<QSocketNotifier> m_notifier;
    std::uint32_t m_atomPid = 0;
    std::uint32_t m_atomChangeState = 0;
    std::uint32_t m_atomClientList = 0;
    std::vector<std::uint32_t> m_roots;
    // A window is iconified once and then forgotten, so a user who restores it at once is
    // not overruled.
    std::vector<Tracked> m_tracked;
    StartedProcesses m_started;
};
