/*
 * Makes the shell open on Qt's shared session bus connection.
 */
#include "ShellOpenFactory.h"

#include "DesktopShellOpen.h"

std::unique_ptr<ShellOpen> MakeDesktopShellOpen(ScopedStarts& starts) {
    return std::make_unique<DesktopShellOpen>(QDBusConnection::sessionBus(), starts);
}
