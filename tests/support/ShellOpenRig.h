#pragma once

#include "ChildWatch.h"
#include "DesktopShellOpen.h"
#include "FakeProgramScopes.h"
#include "Opener.h"
#include "RecordingMinimizeWatch.h"
#include "RecordingStarts.h"
#include "ScopedStarts.h"

// The real shell open with its real child watch and opener, which the platform tests try
// for real; the minimise watch is the one the test gives (a recording one unless it tries a
// real watch), and the shell extension is a recorder, so no test calls the user's shell.
// Every start goes through the gate that holds a program for its scope (VELKOR_EXEC_GATE, which
// a test that uses the rig defines), with a stand-in manager that moves each at once: what a
// program gets must be the same either way.
struct ShellOpenRig {
    ShellOpenRig() : ShellOpenRig(recordingWatch) {}
    // `gate`: where the gate is run from, for a test whose starts run as another user, who
    // may not reach the build tree.
    explicit ShellOpenRig(MinimizeWatch& watch,
                          const QString& gate = QStringLiteral(VELKOR_EXEC_GATE))
        : scopedStarts(scopes, gate, [] { return quint64{7}; }),
          shell(children, opener, watch, starts, scopedStarts) {}

    ChildWatch children;
    Opener opener{children};
    RecordingMinimizeWatch recordingWatch;
    RecordingStarts starts;
    FakeProgramScopes scopes = FakeProgramScopes::Answering();
    ScopedStarts scopedStarts;
    DesktopShellOpen shell;
};
