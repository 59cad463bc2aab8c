#include "X11MinimizeWatch.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::uint32_t kIconicState = 3;  // ICCCM WM_STATE value

std::uint32_t InternAtom(xcb_connection_t* c, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const std::uint32_t atom = reply != nullptr ? reply->atom : std::uint32_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// Requests on windows of other clients may fail (the window is gone): their errors are
// dropped here instead of reaching Qt's error log.
void SetEventMask(xcb_connection_t* c, std::uint32_t window, std::uint32_t mask) {
    const xcb_void_cookie_t cookie =
        xcb_change_window_attributes_checked(c, window, XCB_CW_EVENT_MASK, &mask);
    xcb_discard_reply(c, cookie.sequence);
}

}  // namespace

X11MinimizeWatch::X11MinimizeWatch(std::chrono::milliseconds period)
    : m_started(period, [this] { Stop(); }) {}

X11MinimizeWatch::~X11MinimizeWatch() {
    Stop();
}

bool X11MinimizeWatch::Watch(qint64 pid) {
    if (pid <= 0 || !Begin())
        return false;
    m_started.Add(pid);
    return true;
}

bool X11MinimizeWatch::Begin() {
    if (m_connection != nullptr)
        return true;
    if (qGuiApp == nullptr)
        return false;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr)
        return false;
    m_connection = x11->connection();
    m_atomPid = InternAtom(m_connection, "_NET_WM_PID");
    m_atomChangeState = InternAtom(m_connection, "WM_CHANGE_STATE");

    // New top-level windows show up as children of a root window being created; Qt keeps
    // its own selection there, so it is extended and later given back unchanged.
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
         it.rem > 0; xcb_screen_next(&it)) {
        const std::uint32_t root = it.data->root;
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, root), nullptr);
        const std::uint32_t oldMask = attributes != nullptr ? attributes->your_event_mask : 0;
        std::free(attributes);
        m_roots.push_back({root, oldMask});
        SetEventMask(m_connection, root, oldMask | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    }
    xcb_flush(m_connection);
    QCoreApplication::instance()->installNativeEventFilter(this);
    return true;
}

void X11MinimizeWatch::Stop() {
    if (m_connection == nullptr)
        return;
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(this);
    for (const Root& root : m_roots)
        SetEventMask(m_connection, root.window, root.oldMask);
    for (const Tracked& tracked : m_tracked)
        SetEventMask(m_connection, tracked.window, 0);
    xcb_flush(m_connection);
    m_roots.clear();
    m_tracked.clear();
    m_started.Clear();
    m_connection = nullptr;
}

bool X11MinimizeWatch::IsOwnWindow(std::uint32_t window) const {
    // Every client's resource ids share one base, so our own windows (Qt's) are recognised
    // without asking the server.
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    return (window & ~setup->resource_id_mask) == setup->resource_id_base;
}

X11MinimizeWatch::Tracked* X11MinimizeWatch::Find(std::uint32_t window) {
    const auto it = std::find_if(m_tracked.begin(), m_tracked.end(),
                                 [window](const Tracked& t) { return t.window == window; });
    return it != m_tracked.end() ? &*it : nullptr;
}

void X11MinimizeWatch::Track(std::uint32_t window, std::uint32_t parent) {
    const auto root = std::find_if(m_roots.begin(), m_roots.end(),
                                   [parent](const Root& r) { return r.window == parent; });
    if (root == m_roots.end() || IsOwnWindow(window) || Find(window) != nullptr)
        return;
    // The window manager moves the window into a frame before mapping it; the window's own
    // structure events still reach us there.
    SetEventMask(m_connection, window,
                 XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE);
    // The program may have mapped it already, before the line above reached the server.
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
    if (attributes == nullptr)
        return;  // gone already
    const bool mapped = attributes->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(attributes);
    m_tracked.push_back({window, root->window, mapped});
    if (mapped)
        IconifyIfStarted(m_tracked.back());
    else
        xcb_flush(m_connection);
}

void X11MinimizeWatch::Forget(std::uint32_t window) {
    std::erase_if(m_tracked, [window](const Tracked& t) { return t.window == window; });
}

qint64 X11MinimizeWatch::WindowPid(std::uint32_t window) const {
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(m_connection, 0, window, m_atomPid, XCB_ATOM_CARDINAL, 0, 1);
    xcb_generic_error_t* error = nullptr;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(m_connection, cookie, &error);
    std::free(error);
    qint64 pid = 0;
    if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        pid = *static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return pid;
}

void X11MinimizeWatch::IconifyIfStarted(const Tracked& tracked) {
    const qint64 pid = WindowPid(tracked.window);
    if (pid <= 0)
        return;  // not said yet; the property change may still come
    const bool started = m_started.Owns(pid);
    const std::uint32_t window = tracked.window;
    const std::uint32_t root = tracked.root;
    SetEventMask(m_connection, window, 0);
    Forget(window);
    if (started) {
        // ICCCM's request to iconify: the window manager does it and hands the focus back.
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = m_atomChangeState;
        message.data.data32[0] = kIconicState;
        xcb_send_event(m_connection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
    }
    xcb_flush(m_connection);
}

bool X11MinimizeWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (m_connection == nullptr || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
        case XCB_CREATE_NOTIFY: {
            const auto* create = reinterpret_cast<const xcb_create_notify_event_t*>(event);
            if (!create->override_redirect)
                Track(create->window, create->parent);
            break;
        }
        case XCB_MAP_NOTIFY: {
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            if (Tracked* tracked = Find(map->window)) {
                tracked->mapped = true;
                IconifyIfStarted(*tracked);
            }
            break;
        }
        case XCB_UNMAP_NOTIFY: {
            const auto* unmap = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
            if (Tracked* tracked = Find(unmap->window))
                tracked->mapped = false;
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            Tracked* tracked = Find(property->window);
            if (tracked != nullptr && tracked->mapped && property->atom == m_atomPid)
                IconifyIfStarted(*tracked);
            break;
        }
        case XCB_DESTROY_NOTIFY:
            Forget(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
            break;
        default:
            break;
    }
    return OnlyOurs(event);
}

bool X11MinimizeWatch::OnlyOurs(const void* message) const {
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
        case XCB_CREATE_NOTIFY:
        case XCB_DESTROY_NOTIFY:
        case XCB_UNMAP_NOTIFY:
        case XCB_MAP_NOTIFY:
        case XCB_REPARENT_NOTIFY:
        case XCB_CONFIGURE_NOTIFY:
        case XCB_GRAVITY_NOTIFY:
        case XCB_CIRCULATE_NOTIFY:
            break;
        default:
            return false;
    }
    // All of these say where they were selected (parent or event) and then the window. A
    // child's event on a root only came through our selection, and Qt would take a child's
    // configure event there for a change of the screens and query them all again.
    std::uint32_t selectedOn = 0;
    std::uint32_t window = 0;
    std::memcpy(&selectedOn, reinterpret_cast<const char*>(event) + 4, sizeof selectedOn);
    std::memcpy(&window, reinterpret_cast<const char*>(event) + 8, sizeof window);
    return window != selectedOn &&
           std::any_of(m_roots.begin(), m_roots.end(), [selectedOn](const Root& root) {
               return root.window == selectedOn &&
                      (root.oldMask & XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY) == 0;
           });
}
