#pragma once

#include <QObject>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "MinimizeWatch.h"
#include "StartedProcesses.h"
#include "WaylandConnection.h"

struct org_kde_plasma_window;
struct org_kde_plasma_window_management;

// The minimise watch of KDE Plasma on Wayland. Wayland lets no client minimise another's
// windows, but KWin offers its window management protocol to programs whose installed
// desktop entry asks for it; it lists every window with its process id and takes a
// minimised state for any of them.
//
// Velkor talks to KWin over a connection of its own, opened for a minimised start and closed
// when the last watched start runs out, so it is there only while a program is to be
// minimised, and works whatever Qt platform Velkor runs on. Without WAYLAND_DISPLAY, or where
// the compositor does not offer the protocol (GNOME, wlroots, no grant), Watch is false and
// nothing is said; the compositor is asked that once per run.
class KWinMinimizeWatch final : public QObject, public MinimizeWatch {
public:
    explicit KWinMinimizeWatch(std::chrono::milliseconds period = kPeriod);
    ~KWinMinimizeWatch() override;

    bool Listen() override;
    bool Watch(qint64 pid, const QStringList& appIds) override;

private:
    // A window KWin announced, until it is judged: its process may be said after its state.
    struct Window {
        KWinMinimizeWatch* watch;
        org_kde_plasma_window* proxy;
        qint64 pid;
        bool announced;  // KWin has sent all it knows of the window
    };

    bool Begin();
    void Stop();
    void Flush();
    void Announce(const char* uuid);
    void Judge(Window* window);
    void Forget(Window* window);

    // What KWin says, handed on by the protocol library.
    static void OnWindow(void* data, org_kde_plasma_window_management* management, std::uint32_t id,
                         const char* uuid);
    static void OnPid(void* data, org_kde_plasma_window* proxy, std::uint32_t pid);
    static void OnInitialState(void* data, org_kde_plasma_window* proxy);
    static void OnUnmapped(void* data, org_kde_plasma_window* proxy);

    WaylandConnection m_connection;
    org_kde_plasma_window_management* m_management = nullptr;
    // The protocol is not offered in this session; asked once per run, as asking costs a
    // connection and a round trip to the compositor.
    bool m_absent = false;
    std::vector<std::unique_ptr<Window>> m_windows;
    StartedProcesses m_started;
};
