#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>

struct xcb_connection_t;

// Whether an X11 tray (a system tray manager, XEmbed) owns the screen's
// _NET_SYSTEM_TRAY_S<screen> selection, followed through XFixes as trays start and end. Works
// on Qt's own X connection; elsewhere (Wayland, offscreen) there is never an X11 tray.
class X11TrayWatch final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    X11TrayWatch();
    ~X11TrayWatch() override;

    bool IsPresent() const { return m_bPresent; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void Changed(bool bPresent);

private:
    bool HasOwner() const;

    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_selection = 0;
    std::uint8_t m_firstEvent = 0;
    bool m_bPresent = false;
};
