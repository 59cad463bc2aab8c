#include "WlrToplevelList.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstring>

#include "WlrToplevelProtocol.h"

WlrToplevelList::WlrToplevelList() {
    m_display = wl_display_connect(nullptr);
    if (m_display == nullptr)
        return;
    static const wl_registry_listener registryListener = {OnGlobal, IgnoreEvent};
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &registryListener, this);
    wl_display_roundtrip(m_display);
    if (m_manager == nullptr)
        return;
    static const zwlr_foreign_toplevel_manager_v1_listener managerListener = [] {
        zwlr_foreign_toplevel_manager_v1_listener listener = IgnoringToplevelManagerListener();
        listener.toplevel = OnToplevel;
        return listener;
    }();
    zwlr_foreign_toplevel_manager_v1_add_listener(m_manager, &managerListener, this);
    Refresh();
}

WlrToplevelList::~WlrToplevelList() {
    for (const std::unique_ptr<Toplevel>& toplevel : m_toplevels)
        zwlr_foreign_toplevel_handle_v1_destroy(toplevel->handle);
    if (m_manager != nullptr)
        zwlr_foreign_toplevel_manager_v1_destroy(m_manager);
    if (m_seat != nullptr)
        wl_seat_destroy(m_seat);
    if (m_registry != nullptr)
        wl_registry_destroy(m_registry);
    if (m_display != nullptr)
        wl_display_disconnect(m_display);
}

bool WlrToplevelList::Refresh() {
    return m_display != nullptr && wl_display_roundtrip(m_display) >= 0;
}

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
    wl_display_flush(m_display);
}

void WlrToplevelList::Activate(const Toplevel& toplevel) {
    zwlr_foreign_toplevel_handle_v1_activate(toplevel.handle, m_seat);
    wl_display_flush(m_display);
}

void WlrToplevelList::OnGlobal(void* data, wl_registry* registry, std::uint32_t name,
                               const char* interface, std::uint32_t version) {
    auto* list = static_cast<WlrToplevelList*>(data);
    if (std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) == 0) {
        list->m_manager = static_cast<zwlr_foreign_toplevel_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_foreign_toplevel_manager_v1_interface,
                             WlrToplevelVersion(version)));
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && list->m_seat == nullptr) {
        list->m_seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    }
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
    WlrToplevelList* list = toplevel->list;
    zwlr_foreign_toplevel_handle_v1_destroy(handle);
    std::erase_if(list->m_toplevels, [toplevel](const auto& t) { return t.get() == toplevel; });
}
