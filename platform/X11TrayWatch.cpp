/*
 * Tracks whether a system tray is running by following the owner of the tray selection on Qt's X
 * screen. The constructor asks for the selection's events on Qt's own connection, installs the
 * object as a native event filter and then reads the present owner. After that nativeEventFilter
 * compares each notification with m_bPresent and emits Changed only when the answer flips.
 */
#include "X11TrayWatch.h"

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>

namespace {

// The screen of DISPLAY ("host:display.screen"), which is the one whose tray Qt uses.
int DefaultScreen() {
    // The dot is sought only after the last colon, so dots in a host name do not count: "a.b:0.1"
    // has its colon at 3 and its dot at 5, giving screen 1. ":0" has no dot and gives 0.
    const QByteArray display = qgetenv("DISPLAY");
    const int colon = display.lastIndexOf(':');
    const int dot = display.indexOf('.', colon + 1);
    return colon >= 0 && dot > colon ? display.mid(dot + 1).toInt() : 0;
}

xcb_screen_t* ScreenOf(xcb_connection_t* c, int number) {
    // The number counts down as the iterator advances: for 1, the second screen is met at 0. A
    // number past the last screen ends in null.
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem > 0;
         xcb_screen_next(&it), --number) {
        if (number == 0)
            return it.data;
    }
    return nullptr;
}

}  // namespace

X11TrayWatch::X11TrayWatch() {
    if (qGuiApp == nullptr)
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr)
        return;
    xcb_connection_t* c = x11->connection();
    // This data belongs to the connection's cache and must not be freed, unlike the replies below.
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    xcb_screen_t* screen = ScreenOf(c, DefaultScreen());
    if (xfixes == nullptr || !xfixes->present || screen == nullptr)
        return;
    // Selection events need the extension's version said once per connection; Qt has said it
    // already for its clipboard, and saying it again is harmless.
    std::free(xcb_xfixes_query_version_reply(
        c, xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
        nullptr));
    const QByteArray name = "_NET_SYSTEM_TRAY_S" + QByteArray::number(DefaultScreen());
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.constData()),
        nullptr);
    if (atom == nullptr)
        return;
    m_selection = atom->atom;
    std::free(atom);
    // Set only after the last early return, so a connection that is not null tells the destructor
    // that the filter was installed.
    m_connection = c;
    m_firstEvent = xfixes->first_event;
    // An owner may also vanish without giving up the selection, by its window being destroyed or
    // its client closing, as in a crash; the last two masks report that.
    xcb_xfixes_select_selection_input(c, screen->root, m_selection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(c);
    QCoreApplication::instance()->installNativeEventFilter(this);
    // Read after the events were requested, so a tray that comes or goes in between still sends a
    // notification.
    m_bPresent = HasOwner();
}

X11TrayWatch::~X11TrayWatch() {
    if (m_connection != nullptr && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11TrayWatch::HasOwner() const {
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
        m_connection, xcb_get_selection_owner(m_connection, m_selection), nullptr);
    const bool owned = reply != nullptr && reply->owner != XCB_WINDOW_NONE;
    std::free(reply);
    return owned;
}

bool X11TrayWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (m_connection == nullptr || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The mask drops the bit that marks events sent by another client. Extension event numbers
    // start at a base the server assigns, hence the stored first event.
    if ((event->response_type & 0x7f) != m_firstEvent + XCB_XFIXES_SELECTION_NOTIFY)
        return false;
    const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
    if (notify->selection != m_selection)
        return false;  // the clipboard's, which Qt follows itself
    const bool present = notify->owner != XCB_WINDOW_NONE;
    // A selection passing straight from one tray to another stays owned, so nothing is emitted.
    if (present != m_bPresent) {
        m_bPresent = present;
        emit Changed(m_bPresent);
    }
    return true;
}
