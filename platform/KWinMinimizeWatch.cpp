#include "KWinMinimizeWatch.h"

#include <wayland-client.h>

#include <QSocketNotifier>
#include <QtGlobal>
#include <algorithm>
#include <cstring>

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
    if (m_display != nullptr)
        return true;
    if (m_absent || qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    m_display = wl_display_connect(nullptr);
    if (m_display == nullptr) {
        m_absent = true;
        return false;
    }
    static const wl_registry_listener registryListener = {OnGlobal, IgnoreEvent};
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &registryListener, this);
    if (wl_display_roundtrip(m_display) < 0 ||
        m_managementVersion < kPlasmaWindowManagementVersion) {
        m_absent = true;
        Stop();
        return false;
    }
    static const org_kde_plasma_window_management_listener managementListener = [] {
        org_kde_plasma_window_management_listener listener = IgnoringManagementListener();
        listener.window_with_uuid = OnWindow;
        return listener;
    }();
    m_management = static_cast<org_kde_plasma_window_management*>(
        wl_registry_bind(m_registry, m_managementName, &org_kde_plasma_window_management_interface,
                         kPlasmaWindowManagementVersion));
    org_kde_plasma_window_management_add_listener(m_management, &managementListener, this);
    m_notifier = new QSocketNotifier(wl_display_get_fd(m_display), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &KWinMinimizeWatch::Dispatch);
    Flush();
    return m_display != nullptr;
}

void KWinMinimizeWatch::Stop() {
    if (m_display == nullptr)
        return;
    while (!m_windows.empty())
        Forget(m_windows.back().get());
    if (m_management != nullptr)
        wl_proxy_destroy(reinterpret_cast<wl_proxy*>(m_management));
    if (m_registry != nullptr)
        wl_registry_destroy(m_registry);
    // Stop may run from the notifier's own signal.
    if (m_notifier != nullptr) {
        m_notifier->setEnabled(false);
        m_notifier->deleteLater();
    }
    wl_display_disconnect(m_display);
    m_display = nullptr;
    m_registry = nullptr;
    m_management = nullptr;
    m_managementName = 0;
    m_managementVersion = 0;
    m_started.Clear();
}

void KWinMinimizeWatch::Dispatch() {
    // Reads what the socket holds and runs the callbacks; a lost compositor ends the watch.
    if (wl_display_dispatch(m_display) < 0) {
        Stop();
        return;
    }
    Flush();
}

void KWinMinimizeWatch::Flush() {
    if (m_display == nullptr)
        return;
    // Events read along with a reply (the roundtrip's) wait in the queue with the socket
    // quiet, so they are run here rather than left for a notification that does not come.
    if (wl_display_dispatch_pending(m_display) < 0 || wl_display_flush(m_display) < 0)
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
    org_kde_plasma_window_add_listener(window->proxy, &windowListener, window.get());
    m_windows.push_back(std::move(window));
}

void KWinMinimizeWatch::Judge(Window* window) {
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

void KWinMinimizeWatch::Forget(Window* window) {
    if (window->proxy != nullptr)
        org_kde_plasma_window_destroy(window->proxy);
    std::erase_if(m_windows,
                  [window](const std::unique_ptr<Window>& w) { return w.get() == window; });
}

void KWinMinimizeWatch::OnGlobal(void* data, wl_registry*, std::uint32_t name,
                                 const char* interface, std::uint32_t version) {
    auto* watch = static_cast<KWinMinimizeWatch*>(data);
    if (std::strcmp(interface, org_kde_plasma_window_management_interface.name) == 0) {
        watch->m_managementName = name;
        watch->m_managementVersion = version;
    }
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
