#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

#include "WaylandConnection.h"

struct wl_seat;
struct zwlr_foreign_toplevel_handle_v1;
struct zwlr_foreign_toplevel_manager_v1;

// A wlroots compositor's windows as its foreign toplevel list has them, read over a
// connection of the test's own: title, app_id and state of each, and the requests a task bar
// makes (restore, activate).
class WlrToplevelList {
public:
    struct Toplevel {
        WlrToplevelList* list = nullptr;
        zwlr_foreign_toplevel_handle_v1* handle = nullptr;
        QString title;
        QString appId;
        bool minimized = false;
        bool activated = false;
        bool done = false;  // the compositor has said all it knows of the window
    };

    // Connects to $WAYLAND_DISPLAY; IsAvailable says whether the list came with it.
    WlrToplevelList();
    ~WlrToplevelList();
    WlrToplevelList(const WlrToplevelList&) = delete;
    WlrToplevelList& operator=(const WlrToplevelList&) = delete;

    bool IsAvailable() const { return m_manager != nullptr; }
    // Takes in all the compositor has said until now; false when the connection broke.
    bool Refresh();
    // The window titled `title`, after a Refresh.
    const Toplevel* Find(const QString& title) const;
    // The title of the window that has the focus, empty where none has it.
    QString Activated() const;
    void Restore(const Toplevel& toplevel);
    void Activate(const Toplevel& toplevel);

private:
    static void OnToplevel(void* data, zwlr_foreign_toplevel_manager_v1* manager,
                           zwlr_foreign_toplevel_handle_v1* handle);
    static void OnTitle(void* data, zwlr_foreign_toplevel_handle_v1* handle, const char* title);
    static void OnAppId(void* data, zwlr_foreign_toplevel_handle_v1* handle, const char* appId);
    static void OnState(void* data, zwlr_foreign_toplevel_handle_v1* handle,
                        struct wl_array* state);
    static void OnDone(void* data, zwlr_foreign_toplevel_handle_v1* handle);
    static void OnClosed(void* data, zwlr_foreign_toplevel_handle_v1* handle);

    WaylandConnection m_connection;
    wl_seat* m_seat = nullptr;
    zwlr_foreign_toplevel_manager_v1* m_manager = nullptr;
    std::vector<std::unique_ptr<Toplevel>> m_toplevels;
};
