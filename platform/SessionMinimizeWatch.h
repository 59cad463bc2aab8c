#pragma once

#include "KWinMinimizeWatch.h"
#include "MinimizeWatch.h"
#include "X11MinimizeWatch.h"

// The minimise watch the session offers. KWin's protocol comes first: it sees the X11
// programs under Xwayland too, where the X11 watch of a Velkor run through Xwayland would see
// no Wayland program. Elsewhere the X11 watch, where Qt runs on X11.
class SessionMinimizeWatch final : public MinimizeWatch {
public:
    bool Watch(qint64 pid) override { return m_kwin.Watch(pid) || m_x11.Watch(pid); }

private:
    KWinMinimizeWatch m_kwin;
    X11MinimizeWatch m_x11;
};
