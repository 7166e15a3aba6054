// A scripted session through the binary: main menu, selection, each activity and back.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Session.h"

namespace {

TEST(ActivitiesTour, EveryActivityIsReachedAndLeftThroughHome) {
    auto r = twtest::runSession(twtest::readScript("activities_tour.txt"));
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const std::vector<std::string> want = {
        "Splash",
        "MainMenu",
        "GamePlaySceneSelection",
        "GamePlaySceneSpa",
        "GamePlaySceneSelection",
        "GamePlaySceneEating",
        "GamePlaySceneSelection",
        "GamePlaySceneTreatment",
        "MainMenu",  // the doctor's home button
        "GamePlaySceneSelection",
        "GamePlaySceneDressUp",
        "GamePlaySceneSelection",
    };
    EXPECT_EQ(r.scenes(), want);

    // In every physics activity the banner was closed and the poll saw it: the start
    // sound of the banner-closed intro plays once per visit.
    int startBanner = 0;
    for (auto& e : r.events("effect")) startBanner += e["file"] == "sounds/Makeupstart.mp3";
    EXPECT_EQ(startBanner, 3);

    // Each entry of the selection or an activity asked for the interstitial.
    int interstitials = 0;
    for (auto& e : r.events("host")) interstitials += e["method"] == "loadAd" && e.value("arg", 0) == 2;
    EXPECT_EQ(interstitials, 9);
}

} // namespace
