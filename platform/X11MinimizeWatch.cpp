#include "X11MinimizeWatch.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QSocketNotifier>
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

// Requests on windows of other clients may fail (the window is gone); their errors come as
// events and are passed over.
void SetEventMask(xcb_connection_t* c, std::uint32_t window, std::uint32_t mask) {
    xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
}

std::vector<std::uint32_t> Children(xcb_connection_t* c, std::uint32_t window) {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
    if (tree == nullptr)
        return {};
    const std::uint32_t* children = xcb_query_tree_children(tree);
    std::vector<std::uint32_t> result(children, children + xcb_query_tree_children_length(tree));
    std::free(tree);
    return result;
}

}  // namespace

X11MinimizeWatch::X11MinimizeWatch(std::chrono::milliseconds period)
    : m_started(period, [this] { Stop(); }) {}

X11MinimizeWatch::~X11MinimizeWatch() {
    Stop();
}

bool X11MinimizeWatch::Listen() {
    if (m_connection != nullptr)
        return true;
    m_started.Expect();
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    m_connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_connection) != 0) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        return false;
    }
    m_atomPid = InternAtom(m_connection, "_NET_WM_PID");
    m_atomChangeState = InternAtom(m_connection, "WM_CHANGE_STATE");
    m_atomClientList = InternAtom(m_connection, "_NET_CLIENT_LIST");
    // New top-level windows show up as children of a root window being created. Those that
    // are there already are followed too: a program may have made its window before a watch
    // began (one that begins only after the start).
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
         it.rem > 0; xcb_screen_next(&it)) {
        const std::uint32_t root = it.data->root;
        m_roots.push_back(root);
        SetEventMask(m_connection, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
        TrackExisting(root);
    }
    m_notifier =
        new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11MinimizeWatch::Dispatch);
    Drain();
    return m_connection != nullptr;
}

bool X11MinimizeWatch::Watch(qint64 pid, const QStringList&) {
    if (pid <= 0 || !Listen())
        return false;
    m_started.Add(pid);
    // Windows mapped before now are judged at once; they get no map event any more.
    std::vector<Tracked> mapped;
    std::copy_if(m_tracked.begin(), m_tracked.end(), std::back_inserter(mapped),
                 [](const Tracked& t) { return t.mapped; });
    for (const Tracked& tracked : mapped)
        IconifyIfStarted(tracked);
    Drain();
    return true;
}

void X11MinimizeWatch::Stop() {
    if (m_connection == nullptr)
        return;
    // Stop may run from the notifier's own signal.
    if (m_notifier != nullptr) {
        m_notifier->setEnabled(false);
        m_notifier->deleteLater();
    }
    // The server drops our selections with the connection.
    xcb_disconnect(m_connection);
    m_connection = nullptr;
    m_roots.clear();
    m_tracked.clear();
    m_started.Clear();
}

void X11MinimizeWatch::Dispatch() {
    if (m_connection == nullptr)
        return;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        Handle(event);
        std::free(event);
    }
    if (xcb_connection_has_error(m_connection) != 0)
        Stop();  // the server went away
    else
        xcb_flush(m_connection);
}

void X11MinimizeWatch::Drain() {
    // Events read along with a reply wait in the queue with the socket quiet, so they are
    // handled here rather than left for a notification that does not come.
    while (m_connection != nullptr) {
        xcb_generic_event_t* event = xcb_poll_for_queued_event(m_connection);
        if (event == nullptr)
            break;
        Handle(event);
        std::free(event);
    }
    if (m_connection != nullptr)
        xcb_flush(m_connection);
}

bool X11MinimizeWatch::IsRoot(std::uint32_t window) const {
    return std::find(m_roots.begin(), m_roots.end(), window) != m_roots.end();
}

void X11MinimizeWatch::TrackExisting(std::uint32_t root) {
    // The root's children are the windows not yet managed; a window manager that frames its
    // windows holds the managed ones further down, and lists them on the root.
    for (const std::uint32_t child : Children(m_connection, root))
        Track(child, root);
    xcb_get_property_reply_t* list = xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, root, m_atomClientList, XCB_ATOM_WINDOW, 0, 4096),
        nullptr);
    if (list == nullptr)
        return;
    const auto* clients = static_cast<const std::uint32_t*>(xcb_get_property_value(list));
    const std::vector<std::uint32_t> managed(
        clients, clients + (list->format == 32 ? xcb_get_property_value_length(list) / 4 : 0));
    std::free(list);
    for (const std::uint32_t window : managed)
        Track(window, root);
}

X11MinimizeWatch::Tracked* X11MinimizeWatch::Find(std::uint32_t window) {
    const auto it = std::find_if(m_tracked.begin(), m_tracked.end(),
                                 [window](const Tracked& t) { return t.window == window; });
    return it != m_tracked.end() ? &*it : nullptr;
}

void X11MinimizeWatch::Track(std::uint32_t window, std::uint32_t root) {
    if (Find(window) != nullptr)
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
    const bool popup = attributes->override_redirect != 0;
    std::free(attributes);
    if (popup) {
        SetEventMask(m_connection, window, 0);
        return;  // menus and tooltips are no program windows
    }
    m_tracked.push_back({window, root, mapped});
    if (mapped && !m_started.IsEmpty())
        IconifyIfStarted(m_tracked.back());
}

void X11MinimizeWatch::Forget(std::uint32_t window) {
    std::erase_if(m_tracked, [window](const Tracked& t) { return t.window == window; });
}

qint64 X11MinimizeWatch::WindowPid(std::uint32_t window) {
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
    // Velkor's own windows carry a watched process's pid when Velkor watches itself.
    const bool started = pid != QCoreApplication::applicationPid() && m_started.Owns(pid);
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

void X11MinimizeWatch::Handle(const void* message) {
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
        case XCB_CREATE_NOTIFY: {
            const auto* create = reinterpret_cast<const xcb_create_notify_event_t*>(event);
            if (!create->override_redirect && IsRoot(create->parent))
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
}
