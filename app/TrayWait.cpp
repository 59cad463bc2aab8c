#include "TrayWait.h"

bool TrayWait::Activated(Instant now) {
    if (!m_bWaiting)
        return false;
    // Within the bound, the window came back only if it had left: a window that never lost
    // the focus is the looks' to judge.
    if (Expecting(now))
        return m_bLeftSinceMinimize;
    // Brought back by the user: a tray that comes later must not take it from their hands.
    End();
    return false;
}
