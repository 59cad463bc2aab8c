#include "WlrMinimizeWatch.h"

#include <wayland-client.h>

#include <algorithm>

#include "WlrToplevelProtocol.h"

WlrMinimizeWatch::WlrMinimizeWatch(std::chrono::milliseconds period)
    : m_period(period), m_match(period) {
    m_expiry.setSingleShot(true);
    connect(&m_expiry, &QTimer::timeout, this, &WlrMinimizeWatch::Expire);
}

WlrMinimizeWatch::~WlrMinimizeWatch() {
    Stop();
}

bool WlrMinimizeWatch::Listen() {
    if (!Begin())
        return false;
    // Should the start fail and no Watch follow, the connection still closes after a period.
    if (!m_expiry.isActive())
        m_expiry.start(m_period);
    return true;
}

bool WlrMinimizeWatch::Watch(qint64 pid, const QStringList& appIds) {
    if (pid <= 0 || !Begin())
        return false;
    std::vector<std::string> names;
    for (const QString& id : appIds)
        names.push_back(id.toStdString());
    // Events are read only from the event loop, so no window of the program can have been
    // judged before its start is added here.
    const auto now = ToplevelMatch::Clock::now();
    m_match.Add(std::move(names), now);
    if (const auto end = m_match.Expire(now))
        m_expiry.start(std::chrono::ceil<std::chrono::milliseconds>(*end - now));
    return true;
}

bool WlrMinimizeWatch::Begin() {
    if (m_connection.IsOpen())
        return true;
    if (m_absent)
        return false;
    if (m_connection.Connect()) {
        m_manager = static_cast<zwlr_foreign_toplevel_manager_v1*>(
            m_connection.Bind(zwlr_foreign_toplevel_manager_v1_interface, 1, kWlrToplevelVersion));
    }
    if (m_manager == nullptr) {
        m_absent = true;
        m_connection.Close();
        return false;
    }
    static const zwlr_foreign_toplevel_manager_v1_listener managerListener = [] {
        zwlr_foreign_toplevel_manager_v1_listener listener = IgnoringToplevelManagerListener();
        listener.toplevel = OnToplevel;
        listener.finished = OnFinished;
        return listener;
    }();
    zwlr_foreign_toplevel_manager_v1_add_listener(m_manager, &managerListener, this);
    // The windows already open are announced now, before any start, so that none of them is
    // taken for a started program's.
    if (!m_connection.Roundtrip()) {
        Stop();
        return false;
    }
    m_connection.Follow([this] { Flush(); });
    Flush();
    return m_connection.IsOpen();
}

void WlrMinimizeWatch::Stop() {
    m_expiry.stop();
    m_match.Clear();
    if (!m_connection.IsOpen())
        return;
    while (!m_toplevels.empty())
        Forget(m_toplevels.back().get());
    if (m_manager != nullptr)
        zwlr_foreign_toplevel_manager_v1_destroy(m_manager);
    m_manager = nullptr;
    m_connection.Close();
    m_finished = false;
}

void WlrMinimizeWatch::Flush() {
    // A lost compositor, or one that ended its list, ends the watch.
    if (m_connection.IsOpen() && (!m_connection.Flush() || m_finished))
        Stop();
}

void WlrMinimizeWatch::Expire() {
    const auto now = ToplevelMatch::Clock::now();
    if (const auto end = m_match.Expire(now))
        m_expiry.start(std::chrono::ceil<std::chrono::milliseconds>(*end - now));
    else
        Stop();
}

void WlrMinimizeWatch::Judge(Toplevel* toplevel) {
    if (toplevel->appId.empty())
        return;  // a program may name its window after showing it
    if (m_match.Claims(toplevel->appId, toplevel->appeared)) {
        // A request of its own, which leaves the activated window as it is.
        zwlr_foreign_toplevel_handle_v1_set_minimized(toplevel->handle);
    }
    // Each window is judged once, so one the user restores stays.
    Forget(toplevel);
}

void WlrMinimizeWatch::Forget(Toplevel* toplevel) {
    zwlr_foreign_toplevel_handle_v1_destroy(toplevel->handle);
    std::erase_if(m_toplevels,
                  [toplevel](const std::unique_ptr<Toplevel>& t) { return t.get() == toplevel; });
}

void WlrMinimizeWatch::OnToplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                                  zwlr_foreign_toplevel_handle_v1* handle) {
    static const zwlr_foreign_toplevel_handle_v1_listener toplevelListener = [] {
        zwlr_foreign_toplevel_handle_v1_listener listener = IgnoringToplevelListener();
        listener.app_id = OnAppId;
        listener.done = OnDone;
        listener.closed = OnClosed;
        return listener;
    }();
    auto* watch = static_cast<WlrMinimizeWatch*>(data);
    auto toplevel = std::make_unique<Toplevel>(
        Toplevel{watch, handle, ToplevelMatch::Clock::now(), std::string()});
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &toplevelListener, toplevel.get());
    watch->m_toplevels.push_back(std::move(toplevel));
}

void WlrMinimizeWatch::OnFinished(void* data, zwlr_foreign_toplevel_manager_v1*) {
    auto* watch = static_cast<WlrMinimizeWatch*>(data);
    watch->m_finished = true;
}

void WlrMinimizeWatch::OnAppId(void* data, zwlr_foreign_toplevel_handle_v1*, const char* appId) {
    static_cast<Toplevel*>(data)->appId = appId;
}

void WlrMinimizeWatch::OnDone(void* data, zwlr_foreign_toplevel_handle_v1*) {
    auto* toplevel = static_cast<Toplevel*>(data);
    toplevel->watch->Judge(toplevel);
}

void WlrMinimizeWatch::OnClosed(void* data, zwlr_foreign_toplevel_handle_v1*) {
    auto* toplevel = static_cast<Toplevel*>(data);
    toplevel->watch->Forget(toplevel);
}
