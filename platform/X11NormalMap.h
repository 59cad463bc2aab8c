#pragma once

class QWindow;

// Makes a hidden top-level window map in the normal state the next time it is shown, on X11.
// A window minimised once keeps what said so on the X server after it was hidden: Qt's initial
// state "iconic" in WM_HINTS, and the window manager's _NET_WM_STATE_HIDDEN, which xfwm4 leaves
// on a withdrawn window. A window manager that honours either at the map (xfwm4 does) shows
// the window minimised again, while Qt already reports it as normal and so sends nothing.
// Does nothing off X11, or for a window not yet made.
void PrepareNormalMap(const QWindow& window);
