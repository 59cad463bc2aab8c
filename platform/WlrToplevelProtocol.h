#pragma once

#include <wlr-foreign-toplevel-management-unstable-v1-client-protocol.h>

#include <cstdint>

#include "IgnoreEvent.h"

// wlroots' window list at the highest version our description of it knows; a compositor
// that offers less is bound at its own version and sends only that version's events.
constexpr std::uint32_t kWlrToplevelVersion = 3;

// Listeners that ignore every event; the caller sets the few it needs by name.
inline zwlr_foreign_toplevel_manager_v1_listener IgnoringToplevelManagerListener() {
    zwlr_foreign_toplevel_manager_v1_listener listener{};
    listener.toplevel = IgnoreEvent;
    listener.finished = IgnoreEvent;
    return listener;
}

inline zwlr_foreign_toplevel_handle_v1_listener IgnoringToplevelListener() {
    zwlr_foreign_toplevel_handle_v1_listener listener{};
    listener.title = IgnoreEvent;
    listener.app_id = IgnoreEvent;
    listener.output_enter = IgnoreEvent;
    listener.output_leave = IgnoreEvent;
    listener.state = IgnoreEvent;
    listener.done = IgnoreEvent;
    listener.closed = IgnoreEvent;
    listener.parent = IgnoreEvent;
    return listener;
}
