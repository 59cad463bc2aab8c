#pragma once

#include "ChildWatch.h"
#include "DesktopShellOpen.h"
#include "Opener.h"
#include "RecordingMinimizeWatch.h"
#include "RecordingStarts.h"

// The real shell open with its real child watch and opener, which the platform tests try
// for real; the minimise watch is the one the test gives (a recording one unless it tries a
// real watch), and the shell extension is a recorder, so no test calls the user's shell.
struct ShellOpenRig {
    ShellOpenRig() : ShellOpenRig(recordingWatch) {}
    explicit ShellOpenRig(MinimizeWatch& watch) : shell(children, opener, watch, starts) {}

    ChildWatch children;
    Opener opener{children};
    RecordingMinimizeWatch recordingWatch;
    RecordingStarts starts;
    DesktopShellOpen shell;
};
