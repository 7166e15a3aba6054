// Scripted sessions as a child plays them: a control the child cannot see takes no touch,
// a popup or dialog on screen takes every touch, and one touch presses one button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Session.h"

using twtest::runSession;
using twtest::SessionResult;

namespace {

// Writes of a bool setting from session time `from` on.
std::vector<bool> writes(const SessionResult& r, const std::string& key, double from = 0) {
    std::vector<bool> out;
    for (auto& e : r.events("setting"))
        if (e["key"] == key && e["t"].get<double>() >= from) out.push_back(e["value"].get<bool>());
    return out;
}

// Session time of the first write of `value` to a bool setting, or -1.
double firstWrite(const SessionResult& r, const std::string& key, bool value) {
    for (auto& e : r.events("setting"))
        if (e["key"] == key && e["value"] == value) return e["t"].get<double>();
    return -1;
}

int plays(const SessionResult& r, const std::string& anim) {
    int n = 0;
    for (auto& e : r.events("timeline")) n += e.value("anim", "") == anim;
    return n;
}

// Into the selection, whose big banner is up (its loading overlay has gone).
const std::string kToSelection =
    "wait 5.5\n"
    "tap-node playBtn\n"
    "wait 4\n";

// A first start with the cookie banner dealt with: the menu's buttons work.
const std::string kMenuReady =
    "wait 5.5\n"
    "tap-node cookiesOkBtn\n"
    "wait 1.5\n";

TEST(HiddenControls, BackWhileTheBannerIsUpOpensTheDialogOverIt) {
    auto r = runSession(kToSelection +
                        "key back\n"        // the exit dialog, drawn over the banner
                        "wait 1\n"
                        "tap-node cross\n"  // the banner's cross, under the open dialog
                        "wait 1\n"
                        "key back\n"        // the dialog closes
                        "wait 2\n"
                        "tap-node cross\n"  // now the cross closes the banner
                        "wait 1\n"
                        "quit\n");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const double opened = firstWrite(r, "exitVisible", true);
    const double closed = opened + 2;  // the second back of the script
    ASSERT_GT(opened, 6.0);
    EXPECT_GT(firstWrite(r, "BigBannerCross", true), closed) << "the cross under the open dialog did nothing";
    EXPECT_EQ(writes(r, "touchState", opened), (std::vector<bool>{false, true, true}))
        << "shut by the dialog, opened by its close and then by the banner's close";
}

TEST(HiddenControls, BackBackBackLeavesTheDialogOpenWithTheGateShut) {
    auto r = runSession(kToSelection +
                        "tap-node cross\n"
                        "wait 3\n"          // the poll has handed the selection its touches
                        "key back\n"        // open
                        "wait 0.3\n"
                        "key back\n"        // close: the gate would open 1.5 s later
                        "wait 0.3\n"
                        "key back\n"        // open again
                        "wait 2\n"
                        "tap-node homeBtn\n"  // under the open dialog
                        "wait 2\n"
                        "quit\n");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_EQ(r.scenes(), (std::vector<std::string>{"Splash", "MainMenu", "GamePlaySceneSelection"}));
    const std::vector<bool> visible = writes(r, "exitVisible");
    ASSERT_FALSE(visible.empty());
    EXPECT_TRUE(visible.back());
    const std::vector<bool> gate = writes(r, "touchState");
    ASSERT_FALSE(gate.empty());
    EXPECT_FALSE(gate.back()) << "nothing opened the gate under the open dialog";
}

TEST(HiddenControls, TheMiddleOfTheCookieBannerOpensTheNoticeNotTheSoundButton) {
    auto r = runSession(
        "wait 5.5\n"
        "tap 480 30\n"  // the banner's middle, where the sound button lies beneath it
        "wait 1\n"
        "quit\n");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_EQ(r.events("webview").size(), 1u) << "the privacy notice opened";
    EXPECT_TRUE(writes(r, "soundState").empty()) << "the music was not switched";
}

TEST(HiddenControls, AfterOkTheBannersPlaceAnswersNothing) {
    auto r = runSession(kMenuReady +
                        "tap 300 40\n"  // where the banner was
                        "wait 2\n"
                        "quit\n");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_TRUE(r.events("webview").empty());
    const double ok = r.firstTime("setting", "key", "cookiesShow");
    ASSERT_GT(ok, 0);
    EXPECT_TRUE(writes(r, "touchState", ok).empty()) << "no notice shut the gate";
}

TEST(HiddenControls, TheRateUsCardTakesEveryTapUntilItIsAnswered) {
    auto r = runSession(kMenuReady +
                        "tap-node rateusbtn\n"
                        "wait 1\n"
                        "tap 480 300\n"  // the card's blank middle, over the play button
                        "tap 515 380\n"  // its stars, over the play button too
                        "wait 2\n"
                        "tap-node rateUsNode/no\n"
                        "wait 1\n"
                        "quit\n");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_EQ(plays(r, "outGoing"), 0) << "the game did not start";
    EXPECT_EQ(r.scenes(), (std::vector<std::string>{"Splash", "MainMenu"}));
    EXPECT_EQ(plays(r, "rateusout"), 1);
    EXPECT_TRUE(r.events("url").empty());
}

TEST(HiddenControls, TheExitDialogOverTheMenuTakesEveryTap) {
    auto r = runSession(kMenuReady +
                        "key back\n"
                        "wait 1\n"
                        "tap 360 340\n"     // the sad puppy, over the play button
                        "tap-node moreFun\n"  // the dimmed gift beside the dialog
                        "wait 2\n"
                        "quit\n");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_EQ(plays(r, "outGoing"), 0);
    EXPECT_EQ(r.scenes(), (std::vector<std::string>{"Splash", "MainMenu"}));
    EXPECT_TRUE(writes(r, "MoreAppClick").empty()) << "the more-apps screen stayed shut";
}

TEST(HiddenControls, ATapWhereHomeAndNextMeetPressesOneButton) {
    auto r = runSession(kToSelection +
                        "tap-node cross\n"
                        "wait 3\n"
                        "tap-node spa\n"
                        "wait 3\n"
                        "tap-node cross\n"
                        "wait 3\n"
                        "tap 45 259.5\n"  // the spa's home above, next below: their pictures met here
                        "wait 2\n"
                        "quit\n");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    std::vector<std::string> scenes = r.scenes();
    ASSERT_GE(scenes.size(), 4u);
    EXPECT_EQ(scenes[3], "GamePlaySceneSpa");
    EXPECT_LE(scenes.size(), 5u);
    for (auto& s : scenes) EXPECT_NE(s, "GamePlaySceneEating") << "next did not fire with home";
}

} // namespace
