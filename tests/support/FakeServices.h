#pragma once

#include "AutostartEntry.h"
#include "ChildWatch.h"
#include "FakeClock.h"
#include "FakeFileChooser.h"
#include "FakeNotificationArea.h"
#include "FakeSoundOutput.h"
#include "FakeWake.h"
#include "Opener.h"
#include "RecordingShell.h"

// What a test hands the controller and the main window in place of the desktop's services:
// the fakes (the file chooser among them), the autostart entry (in the test's own configuration
// folder) and a real opener, which runs only when a test follows the about box's link.
struct FakeServices {
    FakeClock clock;
    FakeWake wake{clock};
    RecordingShell shell;
    FakeSoundOutput sound;
    FakeNotificationArea area;
    ChildWatch children;
    Opener opener{children};
    AutostartEntry autostart;
    FakeFileChooser chooser;
};
