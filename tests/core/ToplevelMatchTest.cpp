/*
 * Pins down how ToplevelMatch ties a window's app ID to a program started shortly before. One
 * parameterised suite feeds Names() pairs of app ID and name; the other keeps a single start fixed
 * and moves the moment its window appears. The plain tests then put several starts into one
 * object, to see that each keeps its own names and period and that Expire() drops the ones that
 * have run out. Times are passed in as arguments, so no test sleeps or depends on the real clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "ToplevelMatch.h"

namespace {

using namespace std::chrono_literals;
using Clock = ToplevelMatch::Clock;

// The order of appId and name matters: "org.kde.kate" with "kate" must match, while the same two
// strings swapped must not.
struct NameCase {
    const char* what;
    const char* appId;
    const char* name;
    bool names;
};

class ToplevelNames : public testing::TestWithParam<NameCase> {};

TEST_P(ToplevelNames, MatchTheProgramsName) {
    const NameCase& c = GetParam();
    EXPECT_EQ(ToplevelMatch::Names(c.appId, c.name), c.names) << c.what;
}

// The text in what becomes the test's name in GoogleTest, so it has to be unique within the suite
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToplevelNames,
    testing::Values(NameCase{"ExecutableNameAsQtGivesIt", "velkor_test_window",
                             "velkor_test_window", true},
                    NameCase{"DesktopIdAsGtkAndFlatpakGiveIt", "org.gnome.TextEditor",
                             "org.gnome.TextEditor", true},
                    NameCase{"AsciiCaseAside", "XTerm", "xterm", true},
                    NameCase{"DesktopEndingOnTheAppId", "firefox-esr.desktop", "firefox-esr", true},
                    NameCase{"DesktopEndingOnTheName", "mousepad", "mousepad.desktop", true},
                    NameCase{"LastPartOfAReverseDomainAppId", "org.kde.kate", "kate", true},
                    NameCase{"AnotherProgram", "org.kde.kate", "kwrite", false},
                    NameCase{"OnlyTheEndAlike", "xkate", "kate", false},
                    NameCase{"FirstPartOfAReverseDomainAppId", "org.kde.kate", "org", false},
                    NameCase{"ReverseDomainNameAgainstItsLastPart", "kate", "org.kde.kate", false},
                    NameCase{"DotAndTheName", ".kate", "kate", false},
                    NameCase{"NoAppId", "", "kate", false}, NameCase{"NoName", "kate", "", false}),
    [](const auto& param) { return std::string(param.param.what); });

struct TimeCase {
    const char* what;
    std::chrono::milliseconds appeared;  // after the start at 0
    bool claimed;
};

class ToplevelTimes : public testing::TestWithParam<TimeCase> {};

// The period is 10 s: a window is the start's from the start to just before its end.
TEST_P(ToplevelTimes, ClaimWithinThePeriod) {
    const TimeCase& c = GetParam();
    // An hour past the clock's epoch, so that the row with -1ms still gives a time after the
    // epoch.
    const Clock::time_point start = Clock::time_point() + 1h;
    ToplevelMatch match(10s);
    match.Add({"velkor_test_window", "velkor-test.desktop"}, start);
    EXPECT_EQ(match.Claims("velkor_test_window", start + c.appeared), c.claimed) << c.what;
    // Another program's window at the same moment is never claimed.
    EXPECT_FALSE(match.Claims("xterm", start + c.appeared)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, ToplevelTimes,
                         testing::Values(TimeCase{"AlreadyThereBeforeTheStart", -1ms, false},
                                         TimeCase{"AtTheStart", 0ms, true},
                                         TimeCase{"LateInThePeriod", 9999ms, true},
                                         TimeCase{"AtItsEnd", 10000ms, false}),
                         [](const auto& param) { return std::string(param.param.what); });

TEST(ToplevelMatch, EachStartHasItsOwnNamesAndPeriod) {
    const Clock::time_point t0 = Clock::time_point() + 1h;
    ToplevelMatch match(10s);
    match.Add({"xterm"}, t0);
    // This start runs from t0 + 4s up to t0 + 14s and the xterm one from t0 up to t0 + 10s. So t0
    // + 13s lies in this one alone and t0 + 3s in the other alone.
    match.Add({"org.gnome.TextEditor", "gnome-text-editor"}, t0 + 4s);
    // Each name is the later start's only inside its own period, not the earlier one's.
    EXPECT_TRUE(match.Claims("gnome-text-editor", t0 + 13s));
    EXPECT_FALSE(match.Claims("gnome-text-editor", t0 + 3s));
    EXPECT_FALSE(match.Claims("xterm", t0 + 13s));
    // A name that is empty (no desktop ID) names nothing.
    match.Add({"", "ls"}, t0 + 5s);
    // The start is live at this moment and does hold an empty name, so only the rule about empty
    // names can refuse the claim.
    EXPECT_FALSE(match.Claims("", t0 + 6s));
    EXPECT_TRUE(match.Claims("ls", t0 + 6s));
}

TEST(ToplevelMatch, ExpireForgetsRunOutStartsAndSaysWhenTheLastEnds) {
    const Clock::time_point t0 = Clock::time_point() + 1h;
    ToplevelMatch match(10s);
    EXPECT_EQ(match.Expire(t0), std::nullopt);
    match.Add({"late"}, t0 + 4s);
    match.Add({"early"}, t0);
    EXPECT_EQ(match.Expire(t0 + 1s), t0 + 14s);  // the later end, whatever the order added
    EXPECT_EQ(match.Expire(t0 + 10s), t0 + 14s);
    // Asks about a moment inside early's own period: a check of times alone would still claim it,
    // so a false answer proves that Expire() removed the start.
    EXPECT_FALSE(match.Claims("early", t0 + 9s));  // forgotten once run out
    EXPECT_TRUE(match.Claims("late", t0 + 9s));
    EXPECT_EQ(match.Expire(t0 + 14s), std::nullopt);
    EXPECT_FALSE(match.Claims("late", t0 + 9s));
    // A start without a name is not kept.
    match.Add({""}, t0 + 20s);
    // Had the nameless start been kept, this would return its end, t0 + 30s.
    EXPECT_EQ(match.Expire(t0 + 20s), std::nullopt);
}

}  // namespace
