#pragma once

#include <memory>

#include "AudioSinkOutput.h"
#include "AutostartEntry.h"
#include "ChildWatch.h"
#include "DesktopNotificationArea.h"
#include "MachineWake.h"
#include "Opener.h"
#include "ProgramFileDialog.h"
#include "ScopedStarts.h"
#include "SessionMinimizeWatch.h"
#include "ShellExtensionStarts.h"
#include "ShellOpen.h"
#include "SystemClock.h"
#include "SystemdScopes.h"

// The real services Velkor runs on, each made once, here, and handed by reference to the
// controller and the window; tests hand in their fakes instead. Keep it as long as both: an
// opening or a started program may outlast the window.
struct DesktopServices {
    DesktopServices();
    ~DesktopServices();

    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    SystemClock clock;
    MachineWake wake;
    ChildWatch children;  // reaps what the shell open and the opener start
    Opener opener{children};
    SessionMinimizeWatch minimizeWatch;
    ShellExtensionStarts shellExtension;
    SystemdScopes scopes;  // each started program in a systemd scope of its own
    ScopedStarts scopedStarts;
    std::unique_ptr<ShellOpen> shell;
    AudioSinkOutput sound;
    DesktopNotificationArea area;
    AutostartEntry autostart;
    ProgramFileDialog chooser;
};
