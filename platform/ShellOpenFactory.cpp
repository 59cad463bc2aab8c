#include "ShellOpenFactory.h"

#include "DesktopShellOpen.h"

std::unique_ptr<ShellOpen> MakeDesktopShellOpen() {
    return std::make_unique<DesktopShellOpen>(QDBusConnection::sessionBus());
}
