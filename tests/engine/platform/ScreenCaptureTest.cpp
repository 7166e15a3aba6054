// The game's screen capture: the picture is read back after the next frame is drawn, so it
// shows what the caller changed before asking, and encoded and written on a worker, whose
// answer comes with the frame after; headless (no pixels) nothing is written, and the
// answer comes at the same frame.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/base/Context.h"
#include "engine/base/Trace.h"
#include "engine/base/Worker.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "tests/engine/platform/sdl/OffscreenFixture.h"
#include "tests/engine/platform/sdl/SdlTestSupport.h"

using namespace tw;
using twtest::colourNear;
using twtest::pixelAt;
using twtest::Rgb;

namespace {

struct Result {
    bool ok;
    std::string file;
};

// A frame as a scripted session plays it: the worker's answers queued first.
void step() {
    ASSERT_TRUE(waitForWorkAnswers(60));
    Context::getCurrent().getDirector().mainLoop(1.0f / 30);
}

TEST(ScreenCaptureHeadless, CallsBackWithFalseAndWritesNothing) {
    twtest::TempDir dir;
    Context::getCurrent().getFileUtils().setWritablePath(dir.path());
    Context::getCurrent().getDirector().setRenderer(nullptr);
    Context::getCurrent().getTrace().setKeepInMemory(true);
    Context::getCurrent().getTrace().clear();
    std::optional<Result> got;
    utils::captureScreen([&](bool ok, const std::string& f) { got = Result{ok, f}; }, "photo.png");
    EXPECT_FALSE(got) << "not before the next frame";
    step();
    EXPECT_FALSE(got) << "nor in it";
    step();
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->ok);
    EXPECT_EQ(got->file, dir / "photo.png");
    EXPECT_FALSE(std::filesystem::exists(dir / "photo.png"));
    ASSERT_FALSE(Context::getCurrent().getTrace().events().empty());
    EXPECT_EQ(Context::getCurrent().getTrace().events().back()["ev"], "capture");
    EXPECT_EQ(Context::getCurrent().getTrace().events().back()["file"], "photo.png");
    Context::getCurrent().getDirector().reset();
}

class ScreenCaptureTest : public twtest::OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        Context::getCurrent().getFileUtils().setWritablePath(dir.path());
        twtest::writeTwoTonePng(dir / "mark.png", 60, 40, {250, 120, 20}, {250, 120, 20});
        Scene* scene = Scene::create();
        mark = Sprite::create(dir / "mark.png");
        mark->setPosition({300, 200});
        scene->addChild(mark);
        Context::getCurrent().getDirector().runWithScene(scene);
        step();
    }
    twtest::TempDir dir;
    Sprite* mark = nullptr;
};

TEST_F(ScreenCaptureTest, PictureShowsTheScreenAsLeftByTheCaller) {
    std::optional<Result> got;
    int framesUntilCallback = 0;
    // Like the photo button: hide something, then ask for the picture.
    mark->setVisible(false);
    utils::captureScreen([&](bool ok, const std::string& f) { got = Result{ok, f}; }, "GalleryImageName.png");
    while (!got && framesUntilCallback < 5) {
        step();
        ++framesUntilCallback;
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(framesUntilCallback, 2) << "drawn and read back in the first, answered in the second";
    EXPECT_TRUE(got->ok);
    EXPECT_EQ(got->file, dir / "GalleryImageName.png");
    SDL_Surface* png = IMG_Load(got->file.c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_TRUE(colourNear(pixelAt(png, 300, 440), Rgb{0, 0, 0})) << "the hidden sprite is not in the picture";
    SDL_FreeSurface(png);

    // Shown again, a second picture replaces the first; an absolute name is kept as it is.
    mark->setVisible(true);
    got.reset();
    utils::captureScreen([&](bool ok, const std::string& f) { got = Result{ok, f}; }, "GalleryImageName.png");
    step();
    step();
    ASSERT_TRUE(got && got->ok);
    png = IMG_Load(got->file.c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_TRUE(colourNear(pixelAt(png, 300, 440), Rgb{250, 120, 20}));
    SDL_FreeSurface(png);

    twtest::TempDir elsewhere;
    got.reset();
    utils::captureScreen([&](bool ok, const std::string& f) { got = Result{ok, f}; }, elsewhere / "a.png");
    step();
    step();
    ASSERT_TRUE(got && got->ok);
    EXPECT_EQ(got->file, elsewhere / "a.png");
    EXPECT_TRUE(std::filesystem::exists(elsewhere / "a.png"));
}

} // namespace
