#pragma once

#include "KWinMinimizeWatch.h"
#include "MinimizeWatch.h"
#include "WlrMinimizeWatch.h"
#include "X11MinimizeWatch.h"

// The minimise watch the session offers. KWin's protocol comes first: it sees the X11
// programs under Xwayland too. A wlroots compositor's window list knows no process, so there
// the X11 watch follows the X11 programs beside it. Elsewhere the X11 watch, wherever there is
// an X server: on an X11 session, and under Xwayland for the X11 programs of a Wayland desktop.
class SessionMinimizeWatch final : public MinimizeWatch {
public:
    bool Listen() override {
        if (m_kwin.Listen())
            return true;
        const bool wlr = m_wlr.Listen();
        return m_x11.Listen() || wlr;
    }
    bool Watch(qint64 pid, const QStringList& appIds) override {
        if (m_kwin.Watch(pid, appIds))
            return true;
        const bool wlr = m_wlr.Watch(pid, appIds);
        return m_x11.Watch(pid, appIds) || wlr;
    }

private:
    KWinMinimizeWatch m_kwin;
    WlrMinimizeWatch m_wlr;
    X11MinimizeWatch m_x11;
};
