#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QSocketNotifier;
struct wl_display;
struct wl_interface;
struct wl_registry;

// A Wayland connection of our own beside Qt's, for a protocol Qt does not speak: made, bound
// to the compositor's globals, read from the event loop or in round trips, and closed again.
// Objects bound or made through it are their owner's to destroy before it closes.
class WaylandConnection final : public QObject {
public:
    WaylandConnection() = default;
    ~WaylandConnection() override;
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    // Connects to $WAYLAND_DISPLAY, unless connected already, and learns the compositor's
    // globals; false where there is no compositor.
    bool Connect();
    bool IsOpen() const { return m_display != nullptr; }
    // The first global of `interface`, bound at the highest version it offers up to
    // `maxVersion`; null where the compositor offers none of at least `minVersion`.
    void* Bind(const wl_interface& interface, std::uint32_t minVersion, std::uint32_t maxVersion);
    // Sends what was asked and runs all that the compositor says until it has answered it.
    bool Roundtrip();
    // From now on the socket is read from the event loop, and `afterRead` runs after each read,
    // to run the events with Flush; a broken connection shows there.
    void Follow(std::function<void()> afterRead);
    // Runs the events already read and sends the requests made; false once the connection
    // has broken (the compositor gone or the protocol broken).
    bool Flush();
    void Close();

private:
    struct Global {
        std::uint32_t name;
        std::string interface;
        std::uint32_t version;
    };

    static void OnGlobal(void* data, wl_registry* registry, std::uint32_t name,
                         const char* interface, std::uint32_t version);
    void Read();

    wl_display* m_display = nullptr;
    wl_registry* m_registry = nullptr;
    std::vector<Global> m_globals;
    QPointer<QSocketNotifier> m_notifier;
    std::function<void()> m_afterRead;
};
