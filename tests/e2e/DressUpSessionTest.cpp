// Dress-up through the binary: both puppies dressed in every slot, then the photo, drawn
// on the offscreen renderer. The photo is a real picture in the data directory, and a
// numbered copy goes to the pictures folder given on the command line, and nowhere when
// a headless session names none.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "tests/support/Session.h"

namespace fs = std::filesystem;

namespace {

int count(const twtest::SessionResult& r, const std::string& ev, const std::string& field, const std::string& prefix) {
    int n = 0;
    for (auto& e : r.events(ev))
        if (e.contains(field) && e[field].get<std::string>().rfind(prefix, 0) == 0) ++n;
    return n;
}

class DressUpSession : public ::testing::Test {
protected:
    void SetUp() override {
        work = workDir.path();
        home = homeDir.path();
        const char* h = getenv("HOME");
        oldHome = h ? h : "";
        // Were anything to reach for the user's folders, it would find this one.
        setenv("HOME", home.c_str(), 1);
    }
    void TearDown() override {
        setenv("HOME", oldHome.c_str(), 1);
    }
    twtest::TempDir workDir{"tw-dressup-work-"}, homeDir{"tw-dressup-home-"};
    std::string work, home, oldHome;
};

TEST_F(DressUpSession, BothPuppiesDressedAndAPhotoKeptInTheAlbum) {
    const std::string pictures = work + "pictures";
    twtest::SessionOptions opt;
    opt.workDir = work;
    opt.extraArgs = {"--render", "--strict-assets", "--pictures-dir", pictures};
    auto r = twtest::runSession(twtest::readScript("dressup_session.txt"), opt);
    ASSERT_EQ(r.status, 0) << r.stderrText;
    ASSERT_FALSE(r.scenes().empty());
    EXPECT_EQ(r.scenes().back(), "GamePlaySceneDressUp");

    // Eight items put on: each is applied once and celebrated with one of the nine clips.
    EXPECT_EQ(count(r, "effect", "file", "sounds/tool/apply.mp3"), 8);
    EXPECT_EQ(count(r, "effect", "file", "sounds/expressions/"), 8);
    EXPECT_EQ(count(r, "capture", "file", "GalleryImageName.png"), 1);

    SDL_Surface* photo = IMG_Load((r.dataDir + "GalleryImageName.png").c_str());
    ASSERT_NE(photo, nullptr) << IMG_GetError();
    EXPECT_EQ(photo->w, 960);
    EXPECT_EQ(photo->h, 640);
    SDL_FreeSurface(photo);
    EXPECT_TRUE(fs::exists(pictures + "/Tail Waggers/Dress-up photo 1.png"));

    for (const char* shot : {"dressup_panel_page1.png", "dressup_panel_page2.png", "dressup_puppy1.png",
                             "dressup_puppy2_panel.png", "dressup_puppy2.png", "dressup_after_photo.png"})
        EXPECT_TRUE(fs::exists(work + shot)) << shot;
    EXPECT_TRUE(fs::is_empty(home)) << "nothing written outside the folders named";
}

TEST_F(DressUpSession, AHeadlessSessionWithoutAPicturesFolderKeepsNoCopy) {
    twtest::SessionOptions opt;
    opt.workDir = work;
    opt.extraArgs = {"--render"};
    // Straight to the room and the camera.
    const std::string lines = "wait 5.5\ntap-node cookiesOkBtn 0 22\nwait 1.5\ntap-node playBtn\nwait 4.5\n"
                              "tap-node cross\nwait 2.5\ntap-node dressUp\nwait 3\ntap-node cross\nwait 3\n"
                              "tap-node cameraBtn\nwait 0.5\nquit\n";
    auto r = twtest::runSession(lines, opt);
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_TRUE(fs::exists(r.dataDir + "GalleryImageName.png"));
    EXPECT_EQ(count(r, "log", "text", "photo:"), 0);
    EXPECT_TRUE(fs::is_empty(home));
}

// The photo is encoded and written off the frame, but its answer (the controls back, the
// touch gate open) comes at the same frame every run: the one after the photo's own, with
// pixels or without, and the album's copy is said one frame later.
TEST_F(DressUpSession, ThePhotoComesBackAtTheSameFrameEveryRunWithPixelsOrWithout) {
    // Waits with room to spare for the big banner and the room's loading screen.
    const std::string lines = "wait 5.5\ntap-node cookiesOkBtn 0 22\nwait 1.5\ntap-node playBtn\nwait 4.5\n"
                              "tap-node cross\nwait 2.5\ntap-node dressUp\nwait 3\ntap-node cross\nwait 3\n"
                              "tap-node cameraBtn\nwait 1.2\ntap-node cameraBtn\nwait 0.5\nquit\n";
    auto play = [&](bool pixels, const std::string& pictures) {
        twtest::SessionOptions opt;
        opt.workDir = work;
        opt.extraArgs = {"--pictures-dir", pictures};
        if (pixels) opt.extraArgs.push_back("--render");
        return twtest::runSession(lines, opt);
    };
    const twtest::SessionResult runs[] = {play(true, work + "a"), play(true, work + "b"), play(false, work + "c")};
    auto withoutLogs = [](const twtest::SessionResult& r) {
        std::vector<nlohmann::json> out;
        for (const auto& e : r.trace)
            if (e.value("ev", "") != "log") out.push_back(e);
        return out;
    };
    for (const auto& r : runs) ASSERT_EQ(r.status, 0) << r.stderrText;
    const auto first = withoutLogs(runs[0]);
    for (const auto& r : runs) {
        const auto events = withoutLogs(r);
        ASSERT_EQ(events.size(), first.size());
        for (size_t i = 0; i < events.size(); ++i) ASSERT_EQ(events[i], first[i]) << "event " << i;
    }

    // Each capture, then the gate open again one frame later (the trace's times are to the
    // millisecond).
    const double frame = 1.0 / 30, ms = 1e-3;
    std::vector<double> captures, reopened;
    for (size_t i = 0; i < first.size(); ++i) {
        if (first[i]["ev"] != "capture") continue;
        captures.push_back(first[i]["t"].get<double>());
        for (size_t j = i + 1; j < first.size(); ++j)
            if (first[j]["ev"] == "setting" && first[j]["key"] == "touchState" && first[j]["value"] == true) {
                reopened.push_back(first[j]["t"].get<double>());
                break;
            }
    }
    ASSERT_EQ(captures.size(), 2u);
    ASSERT_EQ(reopened.size(), 2u);
    for (size_t k = 0; k < 2; ++k) EXPECT_NEAR(reopened[k] - captures[k], frame, ms) << "photo " << k;
    for (const auto& r : {runs[0], runs[1]}) {
        double kept = -1;
        for (const auto& e : r.events("log"))
            if (e.value("text", "").rfind("photo: kept a copy", 0) == 0 && kept < 0) kept = e["t"].get<double>();
        EXPECT_NEAR(kept - captures[0], 2 * frame, ms);
    }
}

} // namespace
