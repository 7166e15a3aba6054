// Scripted sessions as small hands play them: a second finger or a resting palm, a quick
// first tap, a tap on something covered or not drawn yet, a tap instead of a drag, a slow
// or a fast finger. Each case is one session through the binary and what its trace must
// (and must not) show.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Session.h"

using twtest::SessionResult;

namespace {

// From launch into a room: the banner's cross once the loading overlay has gone, the
// poll 4 s after entering lets touches in, the intro's hooks follow 3 and 5 s after it.
std::string intoRoom(const char* room) {
    return std::string("wait 5.5\ntap-node cookiesOkBtn 0 22\nwait 1.5\ntap-node playBtn\nwait 4.5\n"
                       "tap-node cross\nwait 2.5\ntap-node ") +
           room + "\nwait 3\ntap-node cross\n";
}

// The kitchen with the milk offered: the meal started, the shelf in.
const std::string kMilkOffered = intoRoom("eating") + "wait 6.5\ntap-node select1\nwait 4.3\n";

// Rubs `tool` on `target` at 300 points a second, `perSecond` move events a second, back
// and forth across 80 points, for `seconds`.
std::string rubAt300(const char* tool, const char* target, int perSecond, double seconds) {
    std::ostringstream s;
    s << "down-node " << tool << "\nmove-node " << target << " -40 0\n";
    const double step = 300.0 / perSecond;
    const int perFrame = perSecond / 30;
    double x = -40, dir = 1;
    const int moves = int(seconds * perSecond);
    for (int i = 0; i < moves; ++i) {
        x += dir * step;
        if (x >= 40) x = 40, dir = -1;
        if (x <= -40) x = -40, dir = 1;
        s << "move-node " << target << " " << x << " 0\n";
        if ((i + 1) % perFrame == 0) s << "wait 0.0333333\n";
    }
    s << "up-node " << target << "\n";
    return s.str();
}

// The spa from the selection to its level-complete popup, rubbing every tool briskly (long
// enough for 270 move events, more than a bar ever needed).
std::string spaToPopup() {
    std::ostringstream s;
    s << intoRoom("spa") << "wait 3\n";
    for (auto [tool, target] : {std::pair{"shampo", "dummy"}, {"shower", "dummy"}, {"towel", "dummy"}}) {
        s << rubAt300(tool, target, 60, 4.5) << "wait 2\n";
        if (std::string(tool) == "towel") s << "tap-node brush\nwait 2.2\n";
    }
    s << rubAt300("brush1", "teethDummy", 60, 4.5) << "wait 4\n";
    s << "down-node droper\nmove-node droper 0 40\nwait 0.034\nmove-node droper1\nup-node droper1\nwait 8.5\n";
    return s.str();
}

// The doctor's session of tests/e2e/scripts/treatment_session.txt up to (not including) the
// first line that starts with `stop`, without its screenshots.
std::string treatmentUntil(const std::string& stop) {
    std::string prefix;
    std::istringstream lines(twtest::readScript("treatment_session.txt"));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(stop, 0) == 0) break;
        if (line.rfind("screenshot", 0) != 0) prefix += line + "\n";
    }
    return prefix;
}

int count(const SessionResult& r, const std::string& ev, const std::string& field, const std::string& value) {
    int n = 0;
    for (auto& e : r.events(ev)) n += e.value(field, "") == value;
    return n;
}

std::vector<double> times(const SessionResult& r, const std::string& ev, const std::string& field,
                          const std::string& value) {
    std::vector<double> out;
    for (auto& e : r.events(ev))
        if (e.value(field, "") == value) out.push_back(e["t"].get<double>());
    return out;
}

// Session time of the first write of true to a bool setting, or -1.
double firstTrue(const SessionResult& r, const std::string& key) {
    for (auto& e : r.events("setting"))
        if (e["key"] == key && e["value"] == true) return e["t"].get<double>();
    return -1;
}

// Writes of a setting (any value) from session time `from` on.
int writesFrom(const SessionResult& r, const std::string& key, double from) {
    int n = 0;
    for (auto& e : r.events("setting")) n += e["key"] == key && e["t"].get<double>() >= from;
    return n;
}

// From the tool's sound (it starts as the tool reaches the puppy) to the completion fanfare.
void expectThreeSecondsOfRubbing(const SessionResult& r) {
    const double from = r.firstTime("effect", "file", "sounds/tool/drop.mp3");
    const double done = r.firstTime("effect", "file", "sounds/completion.mp3");
    ASSERT_GT(from, 0);
    ASSERT_GT(done, 0) << "finished within 4.5 s";
    EXPECT_NEAR(done - from, 3.0, 0.5);
}

struct Case {
    const char* name;
    std::function<std::string()> script;
    std::function<void(const SessionResult&)> check;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Hands : public ::testing::TestWithParam<Case> {};

TEST_P(Hands, PlayAsAChildPlays) {
    const Case& c = GetParam();
    SessionResult r = twtest::runSession(c.script() + "quit\n");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    c.check(r);
}

const Case kCases[] = {
    // --- one finger owns what it holds ---
    {"APalmLiftedBesideTheMilkDoesNotSendItHome",
     [] {
         return kMilkOffered +
                "down-node milk\nmove-node milk 0 20\nwait 0.1\n"
                "down 2 200 520\nwait 0.1\nup 2 200 520\nwait 0.4\n"  // a palm comes and goes
                "move-node bowlUpper\nwait 0.1\nup-node bowlUpper\nwait 6\n";
     },
     [](const SessionResult& r) {
         EXPECT_EQ(count(r, "timeline", "anim", "milkMove"), 1) << "the first finger poured the milk";
     }},
    {"ASecondFingerCannotTakeTheShampooAway",
     [] {
         return intoRoom("spa") + "wait 3\ndown-node shampo\nmove-node dummy -40 0\nwait 0.1\n"
                                  "down 2 700 500\nmove 2 720 480\nwait 0.1\nup 2 720 480\n" +
                rubAt300("shampo", "dummy", 30, 4).substr(std::string("down-node shampo\n").size());
     },
     [](const SessionResult& r) {
         EXPECT_EQ(count(r, "effect", "file", "sounds/completion.mp3"), 1) << "the shampoo was rubbed to the end";
     }},
    {"AnArrowTappedWhileACapIsCarriedSwitchesNoPuppy",
     [] {
         return intoRoom("dressUp") + "wait 3\ntap-node mainGrid/btn2\nwait 0.5\n"
                                      "down-node grid/thumb0\nmove-node grid/thumb0 40 0\nwait 0.1\n"
                                      "down 2 770 250\nwait 0.1\nup 2 770 250\nwait 0.2\n"  // the arrow to puppy 2
                                      "move-node rect\nwait 0.1\nup-node rect\nwait 1\n";
     },
     [](const SessionResult& r) {
         EXPECT_EQ(count(r, "timeline", "anim", "dog2"), 0) << "puppy 1 stays";
         EXPECT_EQ(count(r, "effect", "file", "sounds/tool/apply.mp3"), 1) << "the cap went on";
     }},

    // --- a step starts once ---
    {"AQuickFirstTapStartsTheMealOnce",
     [] {
         // The bubbles drop in 3 s after the poll; the tap comes before the hook's second
         // part. Later, mid-pour, a tap on selector 1's faded spot.
         return intoRoom("eating") + "wait 4.6\ntap-node select1\nwait 4.3\n"
                                     "drag-node milk bowlUpper 0.5\nwait 2\ntap-node select1\nwait 5\n";
     },
     [](const SessionResult& r) {
         EXPECT_EQ(count(r, "timeline", "anim", "gridIn"), 1) << "the shelf came in once";
         EXPECT_EQ(count(r, "timeline", "anim", "milkMove"), 1) << "the milk poured once";
         EXPECT_EQ(count(r, "timeline", "anim", "shampo"), 0) << "the bubbles were not offered again";
     }},

    // --- a popup or dialog on screen takes every touch ---
    {"TheLevelCompletePopupKeepsTheGiftButtonBeneathItShut",
     [] { return spaToPopup() + "tap-node apppromotionbtn\nwait 2\n"; },
     [](const SessionResult& r) {
         const double popup = r.firstTime("effect", "file", "sounds/star-particles-2.mp3");
         ASSERT_GT(popup, 0) << "the spa was finished";
         EXPECT_EQ(writesFrom(r, "MoreAppClick", popup), 0) << "the more-apps screen stayed shut";
     }},
    {"TheExitDialogEndsADragUnderWay",
     [] {
         return kMilkOffered + "down-node milk\nmove-node milk 0 -10\nwait 0.1\nkey back\nwait 0.5\n"
                               "move-node bowlUpper\nwait 0.1\nup-node bowlUpper\nwait 6\n";
     },
     [](const SessionResult& r) {
         EXPECT_EQ(count(r, "timeline", "anim", "milkMove"), 0) << "nothing poured under the dialog";
         const double back = firstTrue(r, "exitVisible");
         ASSERT_GT(back, 0);
         bool blinking = false;
         for (double t : times(r, "timeline", "anim", "milkBlink")) blinking |= t > back;
         EXPECT_TRUE(blinking) << "the milk slid home and blinks again, as when let go early";
     }},

    // --- what is not drawn, or covered, never answers ---
    {"PlayAnswersOnlyOnceItShows",
     [] { return "wait 4.1\ntap-node playBtn\nwait 1.5\ntap-node playBtn\nwait 3\n"; },
     [](const SessionResult& r) {
         const std::vector<double> out = times(r, "timeline", "anim", "outGoing");
         ASSERT_EQ(out.size(), 1u);
         EXPECT_GT(out[0], 5.5) << "the tap at 4.1 s, before the button came in, did nothing";
     }},
    {"TheBannersCrossIsShutUnderTheLoadingOverlay",
     [] { return "wait 5.5\ntap-node playBtn\nwait 2.3\ntap-node cross\nwait 3\ntap-node cross\nwait 1\n"; },
     [](const SessionResult& r) {
         const double entered = r.firstTime("effect", "file", "sounds/game-mode-choose.mp3") - 1.0;  // 0.5 + 0.5
         const double closed = firstTrue(r, "BigBannerCross");
         ASSERT_GT(closed, 0) << "the second tap closed it";
         EXPECT_GT(closed - entered, 2.2) << "not the first, under the overlay";
     }},
    {"ASecondTapOnTheCrossOpensNothing",
     [] { return "wait 5.5\ntap-node playBtn\nwait 4.5\ntap-node cross\nwait 1.2\ntap-node cross\nwait 2\n"; },
     [](const SessionResult& r) {
         const double closed = firstTrue(r, "BigBannerCross");
         EXPECT_EQ(writesFrom(r, "MoreAppClick", 0), 0) << "no more-apps screen from the cross's spot";
         EXPECT_GT(closed, 0);
     }},
    // --- dress-up: each flight its own sprite, and a tap puts an item on ---
    {"AnItemTakenDuringTheLastOnesFlightIsWornToo",
     [] {
         return intoRoom("dressUp") + "wait 3\ntap-node mainGrid/btn1\nwait 0.5\ndrag-node grid/thumb0 rect 0.2\n"
                                      "tap-node mainGrid/btn2\ndrag-node grid/thumb1 rect 0.2\nwait 1.5\n"
                                      "tap-node mainGrid/btn3\nwait 0.5\ntap-node grid/thumb2\nwait 1.5\n";
     },
     [](const SessionResult& r) {
         EXPECT_EQ(count(r, "effect", "file", "sounds/tool/apply.mp3"), 3) << "dress, cap, and the tapped belt";
     }},

    // --- the doctor's: a bone caught on its way home keeps its snap ---
    {"ABoneCaughtDuringItsSlideHomeKeepsItsSnap",
     [] {
         return treatmentUntil("drag-node working/bone1") + "down-node working/bone1\nmove-node working/bone1 60 40\nwait 0.1\nup-node working/bone1\n"
                "wait 0.1\ndown-node working/bone1\nmove-node working/boneShadow\nwait 0.1\n"
                "up-node working/boneShadow\nwait 1\n";
     },
     [](const SessionResult& r) {
         const std::vector<double> snap = times(r, "timeline", "anim", "boneMove1");
         ASSERT_EQ(snap.size(), 1u) << "the bone was placed";
         for (double t : times(r, "timeline", "anim", "bone1"))
             EXPECT_LT(t, snap[0]) << "its wiggle did not restart over the snap";
     }},

    // --- rubbing counts the finger's travel ---
    {"RubbingAt300PointsASecondAt30MovesASecondTakesThreeSeconds",
     [] { return intoRoom("spa") + "wait 3\n" + rubAt300("shampo", "dummy", 30, 4.5); }, expectThreeSecondsOfRubbing},
    {"RubbingAt300PointsASecondAt60MovesASecondTakesThreeSeconds",
     [] { return intoRoom("spa") + "wait 3\n" + rubAt300("shampo", "dummy", 60, 4.5); }, expectThreeSecondsOfRubbing},

    // --- targets a small finger can hit ---
    {"TheSyringeAnswersAFingerJustBelowIt",
     [] {
         // The syringe lies flat, 53 points high: 30 points below its middle is beside it,
         // inside its 80-point touch area.
         return treatmentUntil("tap-node injection") + "tap-node injection 0 -30\nwait 1\n";
     },
     [](const SessionResult& r) {
         EXPECT_EQ(count(r, "timeline", "anim", "sringe"), 1) << "the syringe was filled";
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, Hands, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& test) { return std::string(test.param.name); });

} // namespace
