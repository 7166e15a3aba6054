// A child's whole spa visit through the binary: from the selection into the spa, the six
// steps with a screenshot of each while it is under way, the popup, and its next button
// into the kitchen. Set TW_SPA_SHOTS to a folder to keep the screenshots there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Session.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Rubs back and forth over `target`, four moves a frame, taking `shot` after `shotAt` moves.
void rub(std::ostringstream& s, const char* tool, const char* target, int moves, const char* shot, int shotAt) {
    s << "down-node " << tool << "\n";
    const int dx[] = {-30, -10, 10, 30}, dy[] = {0, 12, -12, 0};
    for (int i = 0; i < moves; ++i) {
        s << "move-node " << target << " " << dx[i % 4] << " " << dy[i % 4] << "\n";
        if (i % 4 == 3) s << "wait 0.034\n";
        if (i + 1 == shotAt) s << "screenshot " << shot << "\n";
    }
    s << "up-node " << target << "\n";
}

std::string spaVisit() {
    std::ostringstream s;
    s << "wait 5.5\ntap-node cookiesOkBtn 0 22\nwait 1.5\ntap-node playBtn\nwait 4.5\ntap-node cross\n"
         "wait 2.5\ntap-node spa\nwait 3\ntap-node cross\nwait 6\n";
    // A few more moves than the bar needs: the move after it is full finishes the step.
    rub(s, "shampo", "dummy", 256, "spa-1-foam.png", 200);
    s << "wait 2\n";
    rub(s, "shower", "dummy", 256, "spa-2-shower.png", 130);
    s << "wait 2\n";
    rub(s, "towel", "dummy", 256, "spa-3-towel.png", 150);
    s << "wait 2\ntap-node brush\nwait 2.2\n";
    rub(s, "brush1", "teethDummy", 256, "spa-4-brush.png", 120);
    s << "wait 4\n";
    // The dropper meets the ear on its second move; the second drop falls 1.75 s later.
    s << "down-node droper\nmove-node droper 0 40\nwait 0.034\nmove-node droper1\nwait 1.75\n"
         "screenshot spa-5-ear-drops.png\nup-node droper1\nwait 7.85\nscreenshot spa-6-popup.png\n"
         "wait 0.3\ntap-node next_btn\nwait 3\nquit\n";
    return s.str();
}

TEST(SpaSession, AllSixStepsToThePopupAndOnIntoTheKitchen) {
    const twtest::TempDir folder("tw-spa-shots-");
    const std::string shots = folder.path();
    twtest::SessionOptions opt;
    opt.extraArgs = {"--render", "--strict-assets"};
    opt.workDir = shots;
    auto r = twtest::runSession(spaVisit(), opt);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    const std::vector<std::string> want = {"Splash", "MainMenu", "GamePlaySceneSelection", "GamePlaySceneSpa",
                                           "GamePlaySceneEating"};
    EXPECT_EQ(r.scenes(), want);

    // Each tool's loop, a completion fanfare for each of the four rubbed tools, a cheer
    // after each of the five tools, and the popup's two sounds.
    std::vector<std::string> effects;
    for (auto& e : r.events("effect")) effects.push_back(e["file"]);
    auto times = [&](const std::string& file) { return std::count(effects.begin(), effects.end(), file); };
    EXPECT_EQ(times("sounds/completion.mp3"), 4);
    for (const char* loop : {"sounds/tool/shower.mp3", "sounds/tool/towel.mp3", "sounds/tool/teethbrush.mp3"})
        EXPECT_EQ(times(loop), 1) << loop;
    EXPECT_EQ(times("sounds/tool/drop.mp3"), 2) << "the shampoo and the ear drops";
    int cheers = 0;
    for (const std::string& f : effects) cheers += f.rfind("sounds/tool/expressions/", 0) == 0;
    EXPECT_EQ(cheers, 5);
    EXPECT_EQ(times("sounds/star-particles-2.mp3"), 1);

    // Next on the popup led on to the kitchen.
    const double popup = r.firstTime("effect", "file", "sounds/star-particles-2.mp3");
    const double kitchen = r.firstTime("scene", "name", "GamePlaySceneEating");
    EXPECT_GT(kitchen, popup);

    const char* pictures[] = {"spa-1-foam.png", "spa-2-shower.png", "spa-3-towel.png", "spa-4-brush.png",
                              "spa-5-ear-drops.png", "spa-6-popup.png"};
    const char* keep = std::getenv("TW_SPA_SHOTS");
    for (const char* p : pictures) {
        const fs::path at = fs::path(shots) / p;
        EXPECT_TRUE(fs::exists(at) && fs::file_size(at) > 0) << p;
        if (keep && fs::exists(at)) {
            fs::create_directories(keep);
            fs::copy_file(at, fs::path(keep) / p, fs::copy_options::overwrite_existing);
        }
    }
}

} // namespace
