#pragma once

#include "KWinMinimizeWatch.h"
#include "MinimizeWatch.h"
#include "X11MinimizeWatch.h"

// The minimise watch the session offers. KWin's protocol comes first: it sees the X11
// programs under Xwayland too. Elsewhere the X11 watch, wherever there is an X server: on
// an X11 session, and under Xwayland for the X11 programs of a Wayland desktop.
class SessionMinimizeWatch final : public MinimizeWatch {
public:
    bool Listen() override { return m_kwin.Listen() || m_x11.Listen(); }
    bool Watch(qint64 pid) override { return m_kwin.Watch(pid) || m_x11.Watch(pid); }

private:
    KWinMinimizeWatch m_kwin;
    X11MinimizeWatch m_x11;
};
