/*
 * Mirrors the compositor's window list by turning its protocol events into Window entries. The
 * constructor connects, binds the management object and calls Refresh, whose roundtrips dispatch
 * the events. OnWindow makes an entry for a reported window, the other callbacks fill it in, and
 * OnUnmapped drops it. A pointer from Find is therefore good only until a dispatch in which that
 * window goes away.
 */
#include "PlasmaWindowList.h"

#include <wayland-client.h>

#include <algorithm>

#include "PlasmaWindowProtocol.h"

bool PlasmaWindowList::Window::IsMinimized() const {
    return (state & ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_MINIMIZED) != 0;
}

PlasmaWindowList::PlasmaWindowList() {
    if (!m_connection.Connect())
        return;
    m_management = static_cast<org_kde_plasma_window_management*>(
        m_connection.Bind(org_kde_plasma_window_management_interface,
                          kPlasmaWindowManagementVersion, kPlasmaWindowManagementVersion));
    if (m_management == nullptr)
        return;
    // libwayland keeps the pointer to the listener and not a copy, hence static. It starts out
    // with ignoring handlers because an event that meets a null handler aborts the process.
    static const org_kde_plasma_window_management_listener managementListener = [] {
        org_kde_plasma_window_management_listener listener = IgnoringManagementListener();
        listener.window_with_uuid = OnWindow;
        return listener;
    }();
    org_kde_plasma_window_management_add_listener(m_management, &managementListener, this);
    Refresh();
}

PlasmaWindowList::~PlasmaWindowList() {
    // The proxies need their connection, so they go here, while the member m_connection is still
    // alive.
    for (const std::unique_ptr<Window>& window : m_windows)
        org_kde_plasma_window_destroy(window->proxy);
    if (m_management != nullptr)
        wl_proxy_destroy(reinterpret_cast<wl_proxy*>(m_management));
}

bool PlasmaWindowList::Refresh() {
    // Two rounds: the first brings new windows, the second what was asked about them.
    return m_connection.Roundtrip() && m_connection.Roundtrip();
}

const PlasmaWindowList::Window* PlasmaWindowList::Find(const QString& title) const {
    // An entry exists before its title arrives, so unannounced ones are skipped. Where two windows
    // share a title, the one reported first is returned.
    const auto it = std::find_if(m_windows.begin(), m_windows.end(), [&](const auto& window) {
        return window->announced && window->title == title;
    });
    return it != m_windows.end() ? it->get() : nullptr;
}

void PlasmaWindowList::SetMinimized(const Window& window, bool minimized) {
    // The first constant says which bits to change and the last argument gives their new value, so
    // the other state bits stay as they are.
    org_kde_plasma_window_set_state(
        window.proxy, ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_MINIMIZED,
        minimized ? ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_MINIMIZED : 0);
    // Only sends the request: window.state keeps its old value until a later Refresh brings the
    // state event.
    m_connection.Flush();
}

void PlasmaWindowList::OnWindow(void* data, org_kde_plasma_window_management* management,
                                std::uint32_t, const char* uuid) {
    static const org_kde_plasma_window_listener windowListener = [] {
        org_kde_plasma_window_listener listener = IgnoringWindowListener();
        listener.title_changed = OnTitle;
        listener.state_changed = OnState;
        listener.unmapped = OnUnmapped;
        listener.initial_state = OnInitialState;
        listener.pid_changed = OnPid;
        return listener;
    }();
    auto* list = static_cast<PlasmaWindowList*>(data);
    auto window = std::make_unique<Window>();
    window->list = list;
    window->proxy = org_kde_plasma_window_management_get_window_by_uuid(management, uuid);
    // The callbacks get the Window's address. It stays valid while the vector grows, since that
    // moves the unique_ptr and not the Window.
    org_kde_plasma_window_add_listener(window->proxy, &windowListener, window.get());
    list->m_windows.push_back(std::move(window));
}

void PlasmaWindowList::OnTitle(void* data, org_kde_plasma_window*, const char* title) {
    static_cast<Window*>(data)->title = QString::fromUtf8(title);
}

void PlasmaWindowList::OnState(void* data, org_kde_plasma_window*, std::uint32_t state) {
    static_cast<Window*>(data)->state = state;
}

void PlasmaWindowList::OnPid(void* data, org_kde_plasma_window*, std::uint32_t pid) {
    static_cast<Window*>(data)->pid = pid;
}

void PlasmaWindowList::OnInitialState(void* data, org_kde_plasma_window*) {
    static_cast<Window*>(data)->announced = true;
}

void PlasmaWindowList::OnUnmapped(void* data, org_kde_plasma_window* proxy) {
    auto* window = static_cast<Window*>(data);
    // Read before the erase below, which frees the Window that `data` points to.
    PlasmaWindowList* list = window->list;
    org_kde_plasma_window_destroy(proxy);
    std::erase_if(list->m_windows, [window](const auto& w) { return w.get() == window; });
}
