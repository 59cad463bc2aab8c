/*
 * Replays timed sequences of window events against TrayWait, which decides whether a window
 * minimised on Wayland while no tray was there should be minimised again, and whether a tray that
 * appears later still takes it. A table row gives the steps, the expected answers and the final
 * waiting state; the test body turns each step into one call and collects the answers. Times are
 * passed in as offsets from one start, so nothing sleeps. The wait is started with Hide(false)
 * before MinimizedOnWayland.
 */
#include <QTest>

#include "TrayWait.h"

using namespace std::chrono_literals;

// What the window saw after our own minimise on Wayland, in order, and at what time after it.
struct Step {
    enum Kind { Deactivate, Activate, Look, Input } kind;
    std::chrono::milliseconds at{0};
    bool active = true;  // for Look: whether the window is active at it
};
// The steps column stores its value by meta type, so the list has one declared here, once Step is
// complete.
Q_DECLARE_METATYPE(QList<Step>)

class TrayWaitTest : public QObject {
    Q_OBJECT

private slots:
    void focusReturnOrUsersHand_data();
    void focusReturnOrUsersHand();
    void aTrayThereWaitsForNothing();
};

void TrayWaitTest::focusReturnOrUsersHand_data() {
    QTest::addColumn<QList<Step>>("steps");
    // What each step answered: 1 for "minimise again", 0 for not; Deactivate and Input answer
    // nothing.
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("waiting");  // whether a later tray takes the window

    const auto look = TrayWait::kFocusReturnLook;
    const auto bound = TrayWait::kFocusReturnWithin;
    QTest::newRow("quick grant folded into the minimise")
        << QList<Step>{{Step::Look, look, true}} << QList<int>{1} << true;
    // Seen on GNOME with both cores busy: the minimised window kept the focus past the first
    // look, and the grant undid the minimise after it.
    QTest::newRow("a grant after the first look, the focus never lost")
        << QList<Step>{{Step::Look, look, true}, {Step::Look, 3 * look, true}} << QList<int>{1, 1}
        << true;
    // The bound itself is already outside: at exactly that time an active window gets a no, yet
    // the wait goes on.
    QTest::newRow("no looks past the bound")
        << QList<Step>{{Step::Look, bound, true}} << QList<int>{0} << true;
    QTest::newRow("minimise kept")
        << QList<Step>{{Step::Deactivate, 50ms}, {Step::Look, look, false}} << QList<int>{0}
        << true;
    QTest::newRow("late grant within the bound")
        << QList<Step>{{Step::Deactivate, 50ms}, {Step::Look, look, false}, {Step::Activate, 800ms}}
        << QList<int>{0, 1} << true;
    QTest::newRow("a look that found it active does not use the grant up")
        << QList<Step>{{Step::Look, look, true}, {Step::Deactivate, 600ms}, {Step::Activate, 700ms}}
        << QList<int>{1, 1} << true;
    // Unlike a look at the bound, an activation past it ends the wait: a later tray must not take
    // a window the user brought back.
    QTest::newRow("the user brings it back after the bound")
        << QList<Step>{{Step::Deactivate, 50ms},
                       {Step::Look, look, false},
                       {Step::Activate, bound + 100ms}}
        << QList<int>{0, 0} << false;
    // Without a Deactivate before it, an activation does not count as returned focus: the answer
    // is no and the wait goes on.
    QTest::newRow("active throughout, no grant seen as an activation")
        << QList<Step>{{Step::Activate, 100ms}} << QList<int>{0} << true;
    QTest::newRow("a press before the look")
        << QList<Step>{{Step::Input, 200ms}, {Step::Look, look, true}} << QList<int>{0} << false;
    QTest::newRow("a press, then an activation within the bound")
        << QList<Step>{{Step::Deactivate, 50ms}, {Step::Input, 300ms}, {Step::Activate, 600ms}}
        << QList<int>{0} << false;
    // The earlier Deactivate makes the look answer no although the window is active again; that
    // case is left to Activated.
    QTest::newRow("left, then active at the look: the activation decides")
        << QList<Step>{{Step::Deactivate, 50ms}, {Step::Look, 2 * look, true}} << QList<int>{0}
        << true;
    QTest::newRow("the late grant is used once") << QList<Step>{{Step::Deactivate, 50ms},
                                                                {Step::Activate, 300ms},
                                                                {Step::Deactivate, 400ms},
                                                                {Step::Activate, 700ms}}
                                                 << QList<int>{1, 0} << false;
}

void TrayWaitTest::focusReturnOrUsersHand() {
    QFETCH(QList<Step>, steps);
    QFETCH(QList<int>, answers);
    QFETCH(bool, waiting);

    const TrayWait::Instant start = std::chrono::steady_clock::now();
    TrayWait wait;
    wait.Hide(false);
    wait.MinimizedOnWayland(start);
    QList<int> seen;
    for (const Step& step : steps) {
        switch (step.kind) {
            case Step::Deactivate:
                wait.Deactivated();
                break;
            case Step::Activate: {
                const bool again = wait.Activated(start + step.at);
                seen << again;
                // Only a yes from Activated is followed by Repeated. A yes from a look is not,
                // which leaves a later activation its one use, as in the row with steps at 600 and
                // 700 ms.
                if (again)
                    wait.Repeated();  // as the window does
                break;
            }
            case Step::Look:
                seen << wait.UndoneAtLook(start + step.at, step.active);
                break;
            case Step::Input:
                // Adds no answer, so a row can have fewer answers than steps.
                wait.End();
                break;
        }
    }
    QCOMPARE(seen, answers);
    QCOMPARE(wait.Waiting(), waiting);
}

void TrayWaitTest::aTrayThereWaitsForNothing() {
    TrayWait wait;
    wait.Hide(false);
    QVERIFY(wait.Waiting());
    wait.Hide(true);  // a tray came: the window hides there
    QVERIFY(!wait.Waiting());
    const TrayWait::Instant now = std::chrono::steady_clock::now();
    // The wait is already over, so this minimise starts none, and the activation 100 ms later is
    // answered no although it is well within the bound.
    wait.MinimizedOnWayland(now);
    wait.Deactivated();
    QVERIFY(!wait.Activated(now + 100ms));
}

QTEST_GUILESS_MAIN(TrayWaitTest)
#include "TrayWaitTest.moc"
