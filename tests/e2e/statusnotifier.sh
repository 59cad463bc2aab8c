# Sourced by the end-to-end checks: StatusNotifierItem questions asked over the session bus.

# The bus connections (unique names) of process `pid`.
sni_connections_of() {
    local pid=$1 name
    for name in $(dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.ListNames | grep -o '":[0-9.]*"' | tr -d '"'); do
        dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
            org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name" 2>/dev/null |
            grep -qx "   uint32 $pid" && echo "$name"
    done
    return 0
}

# Succeeds while process `pid` offers a StatusNotifierItem on the bus (the tray icon is shown).
sni_item_shown() {
    local name
    for name in $(sni_connections_of "$1"); do
        dbus-send --session --print-reply --dest="$name" /StatusNotifierItem \
            org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierItem string:Id \
            >/dev/null 2>&1 && return 0
    done
    return 1
}
