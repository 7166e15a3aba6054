// The kitchen through the real binary: both meals from the main menu to the popup and on
// into the doctor's, the screens a child sees on the way, and a broken kitchen file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/GameTest.h"
#include "tests/support/Session.h"
#include "tests/support/TempDir.h"
#include "tests/support/Files.h"

namespace fs = std::filesystem;

namespace {

// Reads a session script from the test tree. Both full-length tests play eating_meals.txt, so a
// change to its taps or waits affects the animation counts and the screenshots together.
std::string script(const std::string& name) {
    return twtest::readFile(std::string(TW_TEST_DIR) + "/e2e/scripts/" + name);
}

// Drops each line that begins with "screenshot", since the counting test plays the script without
// the --render option that ScreensAlongTheWay passes. Waits stay, so the session keeps its timing.
std::string withoutScreenshots(const std::string& text) {
    std::istringstream in(text);
    std::string out, line;
    while (std::getline(in, line))
        if (line.rfind("screenshot", 0) != 0) out += line + "\n";
    return out;
}

// Adds one for each timeline event whose file and animation both match. A field the event lacks
// reads as "" and so matches no real name.
int countAnim(const twtest::SessionResult& r, const std::string& file, const std::string& anim) {
    int n = 0;
    for (auto& e : r.events("timeline")) n += e.value("file", "") == file && e.value("anim", "") == anim;
    return n;
}

TEST(EatingSession, BothMealsFromTheMenuToThePopupAndOnIntoTheDoctors) {
    const auto start = std::chrono::steady_clock::now();
    auto r = twtest::runSession(withoutScreenshots(script("eating_meals.txt")));
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The figure for the record; a busy machine must not fail the test.
    std::cout << "[ timing ] two meals headless (" << r.trace.back().value("t", 0.0) << " s of session): " << wall
              << " s wall\n";
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const std::vector<std::string> tail = {"GamePlaySceneEating", "GamePlaySceneTreatment"};
    auto scenes = r.scenes();
    // Guards the end() - 2 below, which needs at least two scenes.
    ASSERT_GE(scenes.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(scenes.end() - 2, scenes.end()), tail);

    // Each puppy's animation plays once, while the cooking steps below play twice, once per meal.
    EXPECT_EQ(countAnim(r, "Level2Dogs.csb", "dog1"), 1);
    EXPECT_EQ(countAnim(r, "Level2Dogs.csb", "dog2"), 1);
    EXPECT_EQ(countAnim(r, "Level2.csb", "dridOut"), 1) << "only the first meal ends with the shelf leaving";
    for (const char* anim : {"milkMove", "itemMove1", "item2", "plateMove", "item3", "eggMove", "pizzaMove"})
        EXPECT_EQ(countAnim(r, "Level2.csb", anim), 2) << anim;
    EXPECT_EQ(countAnim(r, "Level2_Working2.csb", "bakedPizza"), 2);

    // Fourteen praises a meal minus the taps that have none: eleven clips each, all of the nine.
    int praise = 0;
    for (auto& e : r.events("effect")) {
        const std::string f = e["file"];
        if (f.rfind("sounds/tool/speaking/", 0) != 0) continue;
        ++praise;
        // The prefix is 21 characters long, so the substring starts at the clip's number, and stoi
        // stops at the first character that is no digit: "4.mp3" gives 4. A name without a leading
        // number throws and fails the test.
        const int n = std::stoi(f.substr(21));
        EXPECT_TRUE(n >= 0 && n <= 8) << f;
    }
    EXPECT_EQ(praise, 22);
    const double stars = r.firstTime("effect", "file", "sounds/star-particles-2.mp3");
    EXPECT_GT(stars, 0);
    EXPECT_LT(r.firstTime("scene", "name", "GamePlaySceneEating"), stars);
}

TEST(EatingSession, ScreensAlongTheWay) {
    twtest::TempDir folder("tw-eating-screens-");
    const std::string dir = folder.path();
    twtest::SessionOptions opt;
    // Same script as above, this time with its screenshot lines kept and rendering on.
    opt.extraArgs = {"--render"};
    opt.workDir = dir;
    auto r = twtest::runSession(script("eating_meals.txt"), opt);
    ASSERT_EQ(r.status, 0) << r.stderrText;
    // file_size throws when a picture was never written, so a missing shot fails the test as well
    // as a tiny one. What the pictures show is not compared.
    for (const char* shot : {"eating_1_shelf.png", "eating_2_milk_pouring.png", "eating_4_stove_panel.png",
                             "eating_6_oven_panel.png", "eating_8_second_puppy.png", "eating_9_popup.png"})
        EXPECT_GT(fs::file_size(dir + shot), 10000u) << shot;
}

// A copy of the assets whose kitchen file lacks what the steps name.
std::string brokenAssets(const std::string& dir, const std::function<void(nlohmann::json&)>& spoil) {
    const fs::path src(TW_SOURCE_ASSETS);
    const fs::path root = fs::path(dir) / "assets";
    fs::create_directories(root / "scenes");
    // Everything outside scenes is linked rather than copied. The scenes folder itself must be
    // real, so that one file in it can differ.
    for (auto& entry : fs::directory_iterator(src))
        if (entry.path().filename() != "scenes") fs::create_symlink(entry.path(), root / entry.path().filename());
    // Level2.csb must not be linked: the write below would follow the link and spoil the source
    // asset itself.
    for (auto& entry : fs::directory_iterator(src / "scenes"))
        if (entry.path().filename() != "Level2.csb") fs::create_symlink(entry.path(), root / "scenes" / entry.path().filename());
    std::ifstream in(src / "scenes" / "Level2.csb");
    nlohmann::json doc = nlohmann::json::parse(in);
    spoil(doc);
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before a session opens it.
    std::ofstream(root / "scenes" / "Level2.csb") << doc.dump(1);
    return root.string();
}

TEST(EatingSession, AKitchenFileMissingANameFailsLoudlyWhenStrictAndPlaysOnOtherwise) {
    const std::string enterAndPour =
        "wait 5.5\ntap-node cookiesOkBtn 0 22\nwait 1.5\ntap-node playBtn\nwait 4.5\ntap-node cross\nwait 2.5\n"
        "tap-node eating\nwait 3\ntap-node cross\nwait 6.5\ntap-node select1\nwait 4.3\n"
        "drag-node milk bowlUpper 0.5\nwait 13\nquit\n";
    // The label for failure messages, the name that must turn up in the error or the log, and the
    // edit that removes it from the kitchen file.
    struct Case {
        const char* what;
        const char* name;
        std::function<void(nlohmann::json&)> spoil;
    };
    const Case cases[] = {
        {"an animation", "milkMove", [](nlohmann::json& d) { d["timeline"]["animations"].erase("milkMove"); }},
        {"a node", "plate",
         [](nlohmann::json& d) {
             auto& kids = d["root"]["children"];
             for (size_t i = 0; i < kids.size(); ++i)
                 if (kids[i]["name"] == "plate") kids.erase(i);
             // The node's tracks go too, so none is left naming a node that is gone. Counting down
             // keeps the indices still to visit unchanged after an erase: with three tracks, i
             // runs 2, 1, 0, and the test before the decrement stops the unsigned index from
             // wrapping.
             auto& tracks = d["timeline"]["tracks"];
             for (size_t i = tracks.size(); i-- > 0;)
                 if (tracks[i]["node"] == "plate") tracks.erase(i);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, because create_symlink throws if a link is already there,
        // and each spoiled file must lack just its own name.
        twtest::TempDir folder("tw-eating-broken-");
        const std::string dir = folder.path();
        twtest::SessionOptions opt;
        opt.extraArgs = {"--assets", brokenAssets(dir, c.spoil)};
        auto strict = twtest::runSession(enterAndPour, opt);
        // Strict mode has to end with status 3 and name both the file and the missing entry, so
        // that the message alone leads to the fault.
        EXPECT_EQ(strict.status, 3);
        EXPECT_NE(strict.stderrText.find("Level2.csb"), std::string::npos) << strict.stderrText;
        EXPECT_NE(strict.stderrText.find(c.name), std::string::npos) << strict.stderrText;

        // Only this option changes: the second run uses the same spoiled assets and script.
        opt.strictAssets = false;
        auto lenient = twtest::runSession(enterAndPour, opt);
        EXPECT_EQ(lenient.status, 0) << lenient.stderrText;
        bool logged = false;
        // One log line holding the name is enough, wherever in the session it was written.
        for (auto& e : lenient.events("log")) logged |= e["text"].get<std::string>().find(c.name) != std::string::npos;
        EXPECT_TRUE(logged) << "the problem is in the log";
    }
}

} // namespace
