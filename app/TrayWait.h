#pragma once

#include <chrono>
#include <optional>

// Whether the main window, minimised while there was no tray, still waits to go into one that
// comes later; and on Wayland, whether an activation is the compositor giving the focus back
// after our own minimise, which undoes it and is to be undone in turn, or the user's, which
// makes the window theirs and ends the wait. The user's hand always wins.
class TrayWait {
public:
    using Instant = std::chrono::steady_clock::time_point;

    // The compositor's grant of the activation Qt asks for as the focus goes back to the
    // window. Until the window first loses the focus after the minimise, a minimised window and
    // one whose minimise a grant undid look the same to it, and the grant leaves no event of
    // its own: so the window looks at this pace and minimises again while it is still active.
    // Once it has left, a grant shows as an activation. Either way it is taken to come within
    // the bound; an activation later than that is the user's, who may take the window back
    // at once.
    static constexpr std::chrono::milliseconds kFocusReturnLook{250};
    static constexpr std::chrono::milliseconds kFocusReturnWithin{1000};

    // A hide to the tray: into it, or, with none there, minimised to wait for one.
    void Hide(bool bTrayThere) {
        m_bWaiting = !bTrayThere;
        m_returnBy.reset();
    }
    // Our own minimise on Wayland, at `now`: the focus return may follow.
    void MinimizedOnWayland(Instant now) {
        m_returnBy = now + kFocusReturnWithin;
        m_bLeftSinceMinimize = false;
    }
    void Deactivated() { m_bLeftSinceMinimize = true; }
    // The window became active at `now`: true when that is the late focus return, so the
    // minimise is to be made again; false when it is the user's, who keeps the window.
    bool Activated(Instant now);
    // Whether the looks go on at `now`: the window has not left since the minimise, and the
    // focus return may still come.
    bool LooksGoOn(Instant now) const { return !m_bLeftSinceMinimize && Expecting(now); }
    // A look: true when the window, active at `now`, may have had the minimise undone, so it is
    // to be made again (harmless if it was not). It does not use the focus return up: a look
    // may come before the grant.
    bool UndoneAtLook(Instant now, bool bActive) const { return bActive && LooksGoOn(now); }
    // The minimise made again for a late activation: the focus return is used up.
    void Repeated() { m_returnBy.reset(); }
    // The user's input in the window, a restore or a show from the tray: the window is theirs.
    void End() {
        m_bWaiting = false;
        m_returnBy.reset();
    }

    bool Waiting() const { return m_bWaiting; }

private:
    bool Expecting(Instant now) const { return m_returnBy && now < *m_returnBy; }

    bool m_bWaiting = false;
    std::optional<Instant> m_returnBy;  // till when the focus return may come
    bool m_bLeftSinceMinimize = false;  // deactivated since our own minimise
};
