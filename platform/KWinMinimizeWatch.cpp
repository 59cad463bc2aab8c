/*
 * Minimises the windows of watched programs over a private Wayland connection. Begin opens it and
 * binds the management object; a window announced there becomes a Window record, which the
 * listener callbacks fill until Judge knows both its initial state and its process id, compares
 * that id with m_started and drops the record. The connection, m_management and m_windows belong
 * together: Stop tears them down when m_started calls back, when a flush fails or on destruction,
 * and a later Listen or Watch can open them again.
 */
#include "KWinMinimizeWatch.h"

#include <wayland-client.h>

#include <algorithm>

#include "PlasmaWindowProtocol.h"

KWinMinimizeWatch::KWinMinimizeWatch(std::chrono::milliseconds period)
    : m_started(period, [this] { Stop(); }) {}

KWinMinimizeWatch::~KWinMinimizeWatch() {
    Stop();
}

bool KWinMinimizeWatch::Listen() {
    if (!Begin())
        return false;
    m_started.Expect();
    return true;
}

bool KWinMinimizeWatch::Watch(qint64 pid, const QStringList&) {
    if (pid <= 0 || !Begin())
        return false;
    // Events are read only from the event loop, so no window of the program can have been
    // judged before it is added here.
    m_started.Add(pid);
    return true;
}

bool KWinMinimizeWatch::Begin() {
    if (m_connection.IsOpen())
        return true;
    if (m_absent)
        return false;
    if (m_connection.Connect()) {
        m_management = static_cast<org_kde_plasma_window_management*>(
            m_connection.Bind(org_kde_plasma_window_management_interface,
                              kPlasmaWindowManagementVersion, kPlasmaWindowManagementVersion));
    }
    // A failed connect leaves m_management null as well, so both failures end here, and m_absent
    // turns later calls away before they try to connect.
    if (m_management == nullptr) {
        m_absent = true;
        m_connection.Close();
        return false;
    }
    // The protocol library keeps the pointer to a listener, not a copy, so the listener has to be
    // static.
    static const org_kde_plasma_window_management_listener managementListener = [] {
        org_kde_plasma_window_management_listener listener = IgnoringManagementListener();
        listener.window_with_uuid = OnWindow;
        return listener;
    }();
    org_kde_plasma_window_management_add_listener(m_management, &managementListener, this);
    m_connection.Follow([this] { Flush(); });
    Flush();
    // Flush may have lost the compositor and run Stop, so the connection is asked again instead of
    // assuming success.
    return m_connection.IsOpen();
}

void KWinMinimizeWatch::Stop() {
    if (!m_connection.IsOpen())
        return;
    // The window proxies belong to this connection and must be destroyed before it closes.
    while (!m_windows.empty())
        Forget(m_windows.back().get());
    if (m_management != nullptr)
        wl_proxy_destroy(reinterpret_cast<wl_proxy*>(m_management));
    m_management = nullptr;
    m_connection.Close();
    m_started.Clear();
}

void KWinMinimizeWatch::Flush() {
    // A lost compositor ends the watch.
    if (m_connection.IsOpen() && !m_connection.Flush())
        Stop();
}

void KWinMinimizeWatch::Announce(const char* uuid) {
    static const org_kde_plasma_window_listener windowListener = [] {
        org_kde_plasma_window_listener listener = IgnoringWindowListener();
        listener.unmapped = OnUnmapped;
        listener.initial_state = OnInitialState;
        listener.pid_changed = OnPid;
        return listener;
    }();
    auto window = std::make_unique<Window>(Window{
        this, org_kde_plasma_window_management_get_window_by_uuid(m_management, uuid), 0, false});
    // The callbacks receive the Window's heap address, which stays valid when m_windows grows and
    // moves its pointers.
    org_kde_plasma_window_add_listener(window->proxy, &windowListener, window.get());
    m_windows.push_back(std::move(window));
}

void KWinMinimizeWatch::Judge(Window* window) {
    // Either event may come first: with pid 4321 known but no initial state yet, this returns, and
    // OnInitialState calls again to finish the job.
    if (!window->announced || window->pid <= 0)
        return;  // an X11 program may say its process later
    if (m_started.Owns(window->pid)) {
        // The minimised flag alone: the active one is left as it is, so nothing is activated.
        org_kde_plasma_window_set_state(window->proxy,
                                        ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_MINIMIZED,
                                        ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_MINIMIZED);
    }
    // Each window is judged once, so one the user restores stays.
    Forget(window);
}

// Frees the Window, so neither Judge nor a callback may touch it after this returns.
void KWinMinimizeWatch::Forget(Window* window) {
    if (window->proxy != nullptr)
        org_kde_plasma_window_destroy(window->proxy);
    std::erase_if(m_windows,
                  [window](const std::unique_ptr<Window>& w) { return w.get() == window; });
}

void KWinMinimizeWatch::OnWindow(void* data, org_kde_plasma_window_management*, std::uint32_t,
                                 const char* uuid) {
    static_cast<KWinMinimizeWatch*>(data)->Announce(uuid);
}

void KWinMinimizeWatch::OnPid(void* data, org_kde_plasma_window*, std::uint32_t pid) {
    auto* window = static_cast<Window*>(data);
    window->pid = pid;
    window->watch->Judge(window);
}

void KWinMinimizeWatch::OnInitialState(void* data, org_kde_plasma_window*) {
    auto* window = static_cast<Window*>(data);
    window->announced = true;
    window->watch->Judge(window);
}

void KWinMinimizeWatch::OnUnmapped(void* data, org_kde_plasma_window*) {
    auto* window = static_cast<Window*>(data);
    window->watch->Forget(window);
}
