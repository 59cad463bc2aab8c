#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

#include "WaylandConnection.h"

struct org_kde_plasma_window;
struct org_kde_plasma_window_management;

// KWin's windows as its window management protocol lists them, read over a connection of
// the test's own: title, process and state of each, and a way to change the minimised state
// as the user would from the task bar.
class PlasmaWindowList {
public:
    struct Window {
        PlasmaWindowList* list = nullptr;
        org_kde_plasma_window* proxy = nullptr;
        QString title;
        qint64 pid = 0;
        std::uint32_t state = 0;
        bool announced = false;

        bool IsMinimized() const;
    };

    // Connects to $WAYLAND_DISPLAY; IsAvailable says whether the protocol came with it.
    PlasmaWindowList();
    ~PlasmaWindowList();
    PlasmaWindowList(const PlasmaWindowList&) = delete;
    PlasmaWindowList& operator=(const PlasmaWindowList&) = delete;

    bool IsAvailable() const { return m_management != nullptr; }
    // Takes in all KWin has said until now; false when the connection broke.
    bool Refresh();
    // The window titled `title` once KWin has said all about it, after a Refresh.
    const Window* Find(const QString& title) const;
    void SetMinimized(const Window& window, bool minimized);

private:
    static void OnWindow(void* data, org_kde_plasma_window_management* management, std::uint32_t id,
                         const char* uuid);
    static void OnTitle(void* data, org_kde_plasma_window* proxy, const char* title);
    static void OnState(void* data, org_kde_plasma_window* proxy, std::uint32_t state);
    static void OnPid(void* data, org_kde_plasma_window* proxy, std::uint32_t pid);
    static void OnInitialState(void* data, org_kde_plasma_window* proxy);
    static void OnUnmapped(void* data, org_kde_plasma_window* proxy);

    WaylandConnection m_connection;
    org_kde_plasma_window_management* m_management = nullptr;
    std::vector<std::unique_ptr<Window>> m_windows;
};
