#pragma once

#include <QAbstractNativeEventFilter>
#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <vector>

struct xcb_connection_t;

// Iconifies, without activating them, the top-level windows a started program maps during
// the first seconds after its start. X11 has no request a program must honour to start
// minimised, so the windows are caught as they map: any window whose _NET_WM_PID is the
// started process or a process it started.
//
// Works on Qt's own X connection. Where the session is not X11 (Wayland, offscreen) nothing
// is watched: Wayland lets no client minimise another client's windows.
class X11MinimizeWatch final : public QObject, public QAbstractNativeEventFilter {
public:
    explicit X11MinimizeWatch(std::chrono::milliseconds period = std::chrono::seconds(10));
    ~X11MinimizeWatch() override;

    // Starts watching for the windows of `pid`; false where there is no X11 session.
    bool Watch(qint64 pid);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Started {
        qint64 pid;
        QDeadlineTimer deadline;
    };
    struct Root {
        std::uint32_t window;
        std::uint32_t oldMask;
    };

    // A window made by another client since the watch began.
    struct Tracked {
        std::uint32_t window;
        std::uint32_t root;
        bool mapped;
    };

    bool Begin();
    void Stop();
    void Expire();
    void Track(std::uint32_t window, std::uint32_t parent);
    void Forget(std::uint32_t window);
    Tracked* Find(std::uint32_t window);
    void IconifyIfStarted(const Tracked& tracked);
    bool IsOwnWindow(std::uint32_t window) const;
    qint64 WindowPid(std::uint32_t window) const;
    // Whether Qt would not have had `event` without our selection, so must not see it.
    bool OnlyOurs(const void* event) const;

    std::chrono::milliseconds m_period;
    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_atomPid = 0;
    std::uint32_t m_atomChangeState = 0;
    std::vector<Started> m_started;
    std::vector<Root> m_roots;
    // A window is iconified once and then forgotten, so a user who restores it at once is
    // not overruled.
    std::vector<Tracked> m_tracked;
    QTimer m_expiry;
};
