#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "MinimizeWatch.h"
#include "ToplevelMatch.h"
#include "WaylandConnection.h"

struct zwlr_foreign_toplevel_handle_v1;
struct zwlr_foreign_toplevel_manager_v1;

// The minimise watch of the wlroots compositors that minimise (labwc, wayfire). Their window
// list, zwlr_foreign_toplevel_manager_v1, is open to every client and takes a minimise request
// for any window, but names a window only by its app_id, without its process: a new window is
// taken for a started program's by its name and the moment it appeared (ToplevelMatch), which
// is best effort. X11 programs there keep the X11 watch, which knows their process.
//
// As the KWin watch, it talks over a connection of its own, opened for a minimised start and
// closed when the last start runs out. Without WAYLAND_DISPLAY, or where the compositor has no
// such list (GNOME, KWin), Listen and Watch are false and nothing is said; the compositor is
// asked that once per run.
class WlrMinimizeWatch final : public QObject, public MinimizeWatch {
public:
    explicit WlrMinimizeWatch(std::chrono::milliseconds period = kPeriod);
    ~WlrMinimizeWatch() override;

    bool Listen() override;
    bool Watch(qint64 pid, const QStringList& appIds) override;

private:
    // A window the compositor announced, until its app_id is known and it has been judged.
    struct Toplevel {
        WlrMinimizeWatch* watch;
        zwlr_foreign_toplevel_handle_v1* handle;
        ToplevelMatch::Clock::time_point appeared;
        std::string appId;
    };

    bool Begin();
    void Stop();
    void Flush();
    void Expire();
    void Judge(Toplevel* toplevel);
    void Forget(Toplevel* toplevel);

    // What the compositor says, handed on by the protocol library.
    static void OnToplevel(void* data, zwlr_foreign_toplevel_manager_v1* manager,
                           zwlr_foreign_toplevel_handle_v1* handle);
    static void OnFinished(void* data, zwlr_foreign_toplevel_manager_v1* manager);
    static void OnAppId(void* data, zwlr_foreign_toplevel_handle_v1* handle, const char* appId);
    static void OnDone(void* data, zwlr_foreign_toplevel_handle_v1* handle);
    static void OnClosed(void* data, zwlr_foreign_toplevel_handle_v1* handle);

    std::chrono::milliseconds m_period;
    WaylandConnection m_connection;
    zwlr_foreign_toplevel_manager_v1* m_manager = nullptr;
    // The list is not offered in this session; asked once per run, as asking costs a
    // connection and a round trip to the compositor.
    bool m_absent = false;
    // The compositor ended the list; the connection is closed once the callbacks are done.
    bool m_finished = false;
    std::vector<std::unique_ptr<Toplevel>> m_toplevels;
    ToplevelMatch m_match;
    QTimer m_expiry;
};
