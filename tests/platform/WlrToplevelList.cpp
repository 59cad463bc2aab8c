/*
 * Mirrors the compositor's open windows in m_toplevels and sends restore and activate requests for
 * them. The constructor binds the manager and hooks up OnToplevel, which adds an entry for each
 * announced window and registers the handlers that fill it in. Those handlers run as events are
 * dispatched, so Find and Activated answer from the state of the last Refresh. A window stays
 * hidden from both lookups until its first done event.
 */
#include "WlrToplevelList.h"

#include <wayland-client.h>

#include <algorithm>

#include "WlrToplevelProtocol.h"

WlrToplevelList::WlrToplevelList() {
    if (!m_connection.Connect())
        return;
    m_manager = static_cast<zwlr_foreign_toplevel_manager_v1*>(
        m_connection.Bind(zwlr_foreign_toplevel_manager_v1_interface, 1, kWlrToplevelVersion));
    m_seat = static_cast<wl_seat*>(m_connection.Bind(wl_seat_interface, 1, 1));
    if (m_manager == nullptr)
        return;
    // Static because libwayland keeps the pointer to a listener rather than a copy, so it must
    // outlive the proxy.
    static const zwlr_foreign_toplevel_manager_v1_listener managerListener = [] {
        zwlr_foreign_toplevel_manager_v1_listener listener = IgnoringToplevelManagerListener();
        listener.toplevel = OnToplevel;
        return listener;
    }();
    zwlr_foreign_toplevel_manager_v1_add_listener(m_manager, &managerListener, this);
    // The listener has to be in place before this first dispatch, or the announcements of windows
    // already open would be dropped.
    Refresh();
}

WlrToplevelList::~WlrToplevelList() {
    // The proxies go first: m_connection is a member, so it is destroyed only after this body has
    // run.
    for (const std::unique_ptr<Toplevel>& toplevel : m_toplevels)
        zwlr_foreign_toplevel_handle_v1_destroy(toplevel->handle);
    if (m_manager != nullptr)
        zwlr_foreign_toplevel_manager_v1_destroy(m_manager);
    if (m_seat != nullptr)
        wl_seat_destroy(m_seat);
}

bool WlrToplevelList::Refresh() {
    return m_connection.Roundtrip();
}

// With duplicate titles the earliest announced window wins. The pointer dangles once OnClosed has
// run for that window.
const WlrToplevelList::Toplevel* WlrToplevelList::Find(const QString& title) const {
    const auto it = std::find_if(m_toplevels.begin(), m_toplevels.end(),
                                 [&](const auto& t) { return t->done && t->title == title; });
    return it != m_toplevels.end() ? it->get() : nullptr;
}

QString WlrToplevelList::Activated() const {
    const auto it = std::find_if(m_toplevels.begin(), m_toplevels.end(),
                                 [](const auto& t) { return t->done && t->activated; });
    return it != m_toplevels.end() ? (*it)->title : QString();
}

void WlrToplevelList::Restore(const Toplevel& toplevel) {
    zwlr_foreign_toplevel_handle_v1_unset_minimized(toplevel.handle);
    // Requests are only buffered until flushed; the entry's own flags change when a later state
    // event is dispatched.
    m_connection.Flush();
}

void WlrToplevelList::Activate(const Toplevel& toplevel) {
    zwlr_foreign_toplevel_handle_v1_activate(toplevel.handle, m_seat);
    m_connection.Flush();
}

void WlrToplevelList::OnToplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                                 zwlr_foreign_toplevel_handle_v1* handle) {
    static const zwlr_foreign_toplevel_handle_v1_listener toplevelListener = [] {
        zwlr_foreign_toplevel_handle_v1_listener listener = IgnoringToplevelListener();
        listener.title = OnTitle;
        listener.app_id = OnAppId;
        listener.state = OnState;
        listener.done = OnDone;
        listener.closed = OnClosed;
        return listener;
    }();
    auto* list = static_cast<WlrToplevelList*>(data);
    auto toplevel = std::make_unique<Toplevel>();
    toplevel->list = list;
    toplevel->handle = handle;
    // The handler data is the entry's heap address, which stays the same when the vector grows or
    // moves its unique_ptrs.
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &toplevelListener, toplevel.get());
    list->m_toplevels.push_back(std::move(toplevel));
}

void WlrToplevelList::OnTitle(void* data, zwlr_foreign_toplevel_handle_v1*, const char* title) {
    static_cast<Toplevel*>(data)->title = QString::fromUtf8(title);
}

void WlrToplevelList::OnAppId(void* data, zwlr_foreign_toplevel_handle_v1*, const char* appId) {
    static_cast<Toplevel*>(data)->appId = QString::fromUtf8(appId);
}

void WlrToplevelList::OnState(void* data, zwlr_foreign_toplevel_handle_v1*, wl_array* state) {
    auto* toplevel = static_cast<Toplevel*>(data);
    // Each event carries the full set of states, so one that is absent is off: a 4-byte array
    // holding only ACTIVATED gives one pass and leaves minimized false.
    toplevel->minimized = false;
    toplevel->activated = false;
    const auto* values = static_cast<const std::uint32_t*>(state->data);
    for (std::size_t i = 0; i < state->size / sizeof(std::uint32_t); ++i) {
        toplevel->minimized |= values[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MINIMIZED;
        toplevel->activated |= values[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED;
    }
}

void WlrToplevelList::OnDone(void* data, zwlr_foreign_toplevel_handle_v1*) {
    static_cast<Toplevel*>(data)->done = true;
}

void WlrToplevelList::OnClosed(void* data, zwlr_foreign_toplevel_handle_v1* handle) {
    auto* toplevel = static_cast<Toplevel*>(data);
    // Read before the erase, which frees the entry.
    WlrToplevelList* list = toplevel->list;
    zwlr_foreign_toplevel_handle_v1_destroy(handle);
    std::erase_if(list->m_toplevels, [toplevel](const auto& t) { return t.get() == toplevel; });
}
