#pragma once

#include <plasma-window-management-client-protocol.h>

#include <cstdint>

#include "IgnoreEvent.h"

// KWin's window management protocol at the one version Velkor binds, on KWin 5.27 and 6
// alike. Version 13 brings window_with_uuid and get_window_by_uuid: KWin 6 answers a
// get_window by the older numeric id with a window that is unmapped at once, so only the
// uuid finds a window there.
constexpr std::uint32_t kPlasmaWindowManagementVersion = 13;

// Listeners that ignore every event up to the bound version; the caller sets the few it
// needs by name. Newer protocol files add events at the end, which KWin never sends to a
// client bound at an older version, so those entries stay empty.
inline org_kde_plasma_window_management_listener IgnoringManagementListener() {
    org_kde_plasma_window_management_listener listener{};
    listener.show_desktop_changed = IgnoreEvent;
    listener.window = IgnoreEvent;
    listener.stacking_order_changed = IgnoreEvent;
    listener.stacking_order_uuid_changed = IgnoreEvent;
    listener.window_with_uuid = IgnoreEvent;
    return listener;
}

inline org_kde_plasma_window_listener IgnoringWindowListener() {
    org_kde_plasma_window_listener listener{};
    listener.title_changed = IgnoreEvent;
    listener.app_id_changed = IgnoreEvent;
    listener.state_changed = IgnoreEvent;
    listener.virtual_desktop_changed = IgnoreEvent;
    listener.themed_icon_name_changed = IgnoreEvent;
    listener.unmapped = IgnoreEvent;
    listener.initial_state = IgnoreEvent;
    listener.parent_window = IgnoreEvent;
    listener.geometry = IgnoreEvent;
    listener.icon_changed = IgnoreEvent;
    listener.pid_changed = IgnoreEvent;
    listener.virtual_desktop_entered = IgnoreEvent;
    listener.virtual_desktop_left = IgnoreEvent;
    listener.application_menu = IgnoreEvent;
    return listener;
}
