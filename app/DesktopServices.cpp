#include "DesktopServices.h"

#include "ShellOpenFactory.h"

DesktopServices::DesktopServices() : shell(MakeDesktopShellOpen()) {}

DesktopServices::~DesktopServices() = default;
