/*
 * Clears what the X server still holds of a window's minimised state, so that its next map comes
 * up normal. PrepareNormalMap reads two properties through Property, drops only the iconic state
 * and the hidden atom, and writes each list back only if it changed. It has to run before the
 * window is shown, since the properties matter at the moment of the map.
 */
#include "X11NormalMap.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// ICCCM 4.1.2.4: WM_HINTS is nine 32-bit fields; the state field counts where the flags have
// StateHint, and holds 1 for NormalState and 3 for IconicState.
constexpr std::uint32_t kStateHint = 1U << 1;
constexpr std::uint32_t kNormalState = 1;
constexpr std::uint32_t kIconicState = 3;
constexpr int kHintsFields = 9;

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// The 32-bit items of a window's property, or none when it is not set.
std::vector<std::uint32_t> Property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name,
                                    xcb_atom_t type) {
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, 1024), nullptr);
    std::vector<std::uint32_t> items;
    // An unset property comes back with format 0, and a failed request without a reply; both leave
    // the list empty. The length is in bytes, so 36 bytes of WM_HINTS give 36 / 4 = 9 items.
    if (reply != nullptr && reply->format == 32) {
        const auto* first = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        items.assign(first, first + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return items;
}

}  // namespace

void PrepareNormalMap(const QWindow& window) {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    // The handle is checked before winId is called below, as winId would create the native window
    // if there were none.
    if (x11 == nullptr || x11->connection() == nullptr || window.handle() == nullptr)
        return;
    xcb_connection_t* c = x11->connection();
    const auto id = static_cast<xcb_window_t>(window.winId());

    std::vector<std::uint32_t> hints = Property(c, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS);
    // The size is tested first, so an unset or short property is never indexed. Flags of 3 hold
    // the bit 2, so a state of 3 becomes 1 and the other eight fields go back as they were read.
    if (hints.size() >= kHintsFields && (hints[0] & kStateHint) != 0 && hints[2] == kIconicState) {
        hints[2] = kNormalState;
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                            static_cast<std::uint32_t>(hints.size()), hints.data());
    }

    const xcb_atom_t netState = Atom(c, "_NET_WM_STATE");
    const xcb_atom_t hidden = Atom(c, "_NET_WM_STATE_HIDDEN");
    std::vector<std::uint32_t> states = Property(c, id, netState, XCB_ATOM_ATOM);
    // The other states, such as a maximised one, are kept; if the hidden atom was the only one, an
    // empty list is written.
    if (std::erase(states, hidden) > 0) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, netState, XCB_ATOM_ATOM, 32,
                            static_cast<std::uint32_t>(states.size()), states.data());
    }
    // Sent before Qt's own map request, which goes out on this same connection.
    xcb_flush(c);
}
