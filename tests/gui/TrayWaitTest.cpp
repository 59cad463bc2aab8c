#include <QTest>

#include "TrayWait.h"

using namespace std::chrono_literals;

// What the window saw after our own minimise on Wayland, in order, and at what time after it.
struct Step {
    enum Kind { Deactivate, Activate, Settle, Input } kind;
    std::chrono::milliseconds at{0};
    bool active = true;  // for Settle: whether the window is active at the look
};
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

    const auto s = TrayWait::kFocusReturnSettle;
    QTest::newRow("quick grant folded into the minimise")
        << QList<Step>{{Step::Settle, s, true}} << QList<int>{1} << true;
    QTest::newRow("minimise kept")
        << QList<Step>{{Step::Deactivate, 50ms}, {Step::Settle, s, false}} << QList<int>{0} << true;
    QTest::newRow("late grant within the bound")
        << QList<Step>{{Step::Deactivate, 50ms}, {Step::Settle, s, false}, {Step::Activate, 800ms}}
        << QList<int>{0, 1} << true;
    QTest::newRow("the user brings it back after the bound")
        << QList<Step>{{Step::Deactivate, 50ms}, {Step::Settle, s, false}, {Step::Activate, 1500ms}}
        << QList<int>{0, 0} << false;
    QTest::newRow("active throughout, no grant seen as an activation")
        << QList<Step>{{Step::Activate, 100ms}} << QList<int>{0} << true;
    QTest::newRow("a press before the look")
        << QList<Step>{{Step::Input, 200ms}, {Step::Settle, s, true}} << QList<int>{0} << false;
    QTest::newRow("a press, then an activation within the bound")
        << QList<Step>{{Step::Deactivate, 50ms}, {Step::Input, 300ms}, {Step::Activate, 600ms}}
        << QList<int>{0} << false;
    QTest::newRow("left, then active at the look: the activation decides")
        << QList<Step>{{Step::Deactivate, 50ms}, {Step::Settle, s, true}} << QList<int>{0} << true;
    QTest::newRow("the focus return is used once")
        << QList<Step>{{Step::Settle, s, true}, {Step::Deactivate, 600ms}, {Step::Activate, 700ms}}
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
            case Step::Activate:
                seen << wait.Activated(start + step.at);
                break;
            case Step::Settle: {
                const bool again = wait.UndoneBySettle(start + step.at, step.active);
                seen << again;
                if (again)
                    wait.Repeated();  // as the window does
                break;
            }
            case Step::Input:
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
    wait.MinimizedOnWayland(now);
    wait.Deactivated();
    QVERIFY(!wait.Activated(now + 100ms));
}

QTEST_GUILESS_MAIN(TrayWaitTest)
#include "TrayWaitTest.moc"
