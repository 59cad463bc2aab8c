#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "MinimizeWatch.h"
#include "StartedProcesses.h"

class QSocketNotifier;
struct wl_display;
struct wl_registry;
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
    void Dispatch();
    void Flush();
    void Announce(const char* uuid);
    void Judge(Window* window);
    void Forget(Window* window);

    // What KWin says, handed on by the protocol library.
    static void OnGlobal(void* data, wl_registry* registry, std::uint32_t name,
                         const char* interface, std::uint32_t version);
    static void OnWindow(void* data, org_kde_plasma_window_management* management, std::uint32_t id,
                         const char* uuid);
    static void OnPid(void* data, org_kde_plasma_window* proxy, std::uint32_t pid);
    static void OnInitialState(void* data, org_kde_plasma_window* proxy);
    static void OnUnmapped(void* data, org_kde_plasma_window* proxy);

    wl_display* m_display = nullptr;
    wl_registry* m_registry = nullptr;
    org_kde_plasma_window_management* m_management = nullptr;
    std::uint32_t m_managementName = 0;
    std::uint32_t m_managementVersion = 0;
    // The protocol is not offered in this session; asked once per run, as asking costs a
    // connection and a round trip to the compositor.
    bool m_absent = false;
    QPointer<QSocketNotifier> m_notifier;
    std::vector<std::unique_ptr<Window>> m_windows;
    StartedProcesses m_started;
};
