#include "WaylandConnection.h"

#include <wayland-client.h>

#include <QSocketNotifier>
#include <QtGlobal>
#include <algorithm>

#include "IgnoreEvent.h"

WaylandConnection::~WaylandConnection() {
    Close();
}

bool WaylandConnection::Connect() {
    if (m_display != nullptr)
        return true;
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    m_display = wl_display_connect(nullptr);
    if (m_display == nullptr)
        return false;
    static const wl_registry_listener registryListener = {OnGlobal, IgnoreEvent};
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &registryListener, this);
    if (!Roundtrip()) {
        Close();
        return false;
    }
    return true;
}

void* WaylandConnection::Bind(const wl_interface& interface, std::uint32_t minVersion,
                              std::uint32_t maxVersion) {
    const auto it = std::find_if(m_globals.begin(), m_globals.end(), [&](const Global& global) {
        return global.interface == interface.name && global.version >= minVersion;
    });
    if (m_registry == nullptr || it == m_globals.end())
        return nullptr;
    return wl_registry_bind(m_registry, it->name, &interface, std::min(it->version, maxVersion));
}

bool WaylandConnection::Roundtrip() {
    return m_display != nullptr && wl_display_roundtrip(m_display) >= 0;
}

void WaylandConnection::Follow(std::function<void()> afterRead) {
    m_afterRead = std::move(afterRead);
    if (m_display == nullptr || m_notifier != nullptr)
        return;
    m_notifier = new QSocketNotifier(wl_display_get_fd(m_display), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &WaylandConnection::Read);
}

bool WaylandConnection::Flush() {
    // Events read along with a reply (a round trip's) wait in the queue with the socket quiet,
    // so they are run here rather than left for a notification that does not come.
    return m_display != nullptr && wl_display_dispatch_pending(m_display) >= 0 &&
           wl_display_flush(m_display) >= 0;
}

void WaylandConnection::Close() {
    if (m_display == nullptr)
        return;
    // Close may run from the notifier's own signal.
    if (m_notifier != nullptr) {
        m_notifier->setEnabled(false);
        m_notifier->deleteLater();
    }
    if (m_registry != nullptr)
        wl_registry_destroy(m_registry);
    wl_display_disconnect(m_display);
    m_display = nullptr;
    m_registry = nullptr;
    m_globals.clear();
}

void WaylandConnection::OnGlobal(void* data, wl_registry*, std::uint32_t name,
                                 const char* interface, std::uint32_t version) {
    static_cast<WaylandConnection*>(data)->m_globals.push_back({name, interface, version});
}

void WaylandConnection::Read() {
    // A failed read leaves its error on the display, for the owner's Flush to find.
    wl_display_dispatch(m_display);
    if (m_afterRead)
        m_afterRead();
}
