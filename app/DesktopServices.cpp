#include "DesktopServices.h"

#include <QDBusConnection>

#include "DesktopShellOpen.h"

DesktopServices::DesktopServices()
    : shellExtension(QDBusConnection::sessionBus()),
      shell(std::make_unique<DesktopShellOpen>(children, opener, minimizeWatch, shellExtension)) {}

DesktopServices::~DesktopServices() = default;
