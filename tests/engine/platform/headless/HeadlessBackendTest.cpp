// The headless backend: its parts record what a session asked of them instead of drawing,
// sounding or launching, and taking it down leaves the same null parts in place, so the
// engine never has to ask whether a renderer, a sound device or a loader is there.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Context.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/render/TextRasteriser.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/TextureCache.h"
#include "tests/support/GameTest.h"

using namespace tw;

namespace {

using HeadlessBackendTest = twtest::GameTest;

// The steps share one session and rely on their order: the drawn-frame count must still be 0 when
// the capture is asked for, and the shutdown checks come last because they take the backend apart.
TEST_F(HeadlessBackendTest, ItsPartsRecordWhatTheSessionAsked) {
    HeadlessBackend backend;
    ASSERT_TRUE(backend.init(tw::Context::getCurrent(), {}));
    auto* d = &Context::getCurrent().getDirector();
    d->setRenderer(backend.renderer());
    d->setDrawEveryFrame(false);
    // Turns drawing every frame back on from a destructor, so the shared Director gets the setting
    // back even when a failed ASSERT returns early.
    struct Restore {
        ~Restore() { Context::getCurrent().getDirector().setDrawEveryFrame(true); }
    } restore;

    auto* audio = &Context::getCurrent().getAudioEngine();
    audio->playBackgroundMusic("bg.mp3", true);
    audio->setBackgroundMusicVolume(0.25f);
    EXPECT_EQ(audio->playEffect("camera.mp3"), -1) << "no channel to stop or change later";
    audio->pauseAll();
    ASSERT_NE(backend.audio(), nullptr);
    // Held by reference, so it shows later calls too: paused goes from true to false after
    // resumeAll without fetching the record again. It is not read after shutdown.
    const NullAudio::Record& heard = backend.audio()->record();
    EXPECT_EQ(heard.music, repoAssets() + "/sounds/bg.mp3");
    EXPECT_TRUE(heard.musicLoops);
    EXPECT_FLOAT_EQ(heard.musicVolume, 0.25f);
    EXPECT_EQ(heard.effectsPlayed, 1);
    EXPECT_TRUE(heard.paused);
    audio->resumeAll();
    EXPECT_FALSE(heard.paused);

    EXPECT_TRUE(Context::getCurrent().getUrlOpener().open("https://example.org/")) << "starts nothing, and says it went";
    EXPECT_EQ(count("open", "url", "https://example.org/"), 1);

    // Frames are built but handed over only when something looks at them.
    run(Scene::create());
    d->getRunningScene()->addChild(Sprite::create(std::string(TW_TEST_FIXTURES) + "/scenes/img/box.png"));
    frames(5);
    EXPECT_EQ(backend.nullRenderer().framesDrawn(), 0u);
    std::optional<bool> captured;
    // The pending capture is what makes a frame reach the renderer: after five undrawn frames and
    // the two below, framesDrawn is 1, and that frame holds one quad for the one sprite in the
    // scene.
    utils::captureScreen([&](bool ok, const std::string&) { captured = ok; }, "shot.png");
    frames(1);
    EXPECT_FALSE(captured.has_value()) << "the answer comes with the next frame, as with pixels";
    frames(1);
    ASSERT_TRUE(captured.has_value());
    EXPECT_FALSE(*captured) << "no pixels, no picture";
    EXPECT_EQ(backend.nullRenderer().framesDrawn(), 1u);
    EXPECT_EQ(backend.nullRenderer().lastQuadCount(), 1u);
    EXPECT_EQ(backend.nullRenderer().screenshotsAsked(), 1);

    // Sizes come from the file header; text is measured by estimate and never drawn.
    Texture* box = Context::getCurrent().getTextureCache().addImage(std::string(TW_TEST_FIXTURES) + "/scenes/img/box.png");
    EXPECT_EQ(box->getPixelsWide(), 40);
    EXPECT_EQ(box->getPixelsHigh(), 20);
    // The estimate is characters times font size times 0.55, so four letters at size 20 give 44.
    EXPECT_FLOAT_EQ(Context::getCurrent().getTextRasteriser().measure("Woof", 20), 4 * 20 * 0.55f);
    EXPECT_EQ(Context::getCurrent().getTextRasteriser().rasterise("Woof", 20, Color4B{0, 0, 0, 255}, "k"), nullptr);

    // The Director was given this backend's renderer at the start and nothing here takes it away
    // again, so the checks below show that shutdown itself detaches it.
    backend.shutdown();
    EXPECT_EQ(backend.audio(), nullptr);
    EXPECT_NE(d->getRenderer(), backend.renderer()) << "the Director falls back to its own null renderer";
    EXPECT_EQ(d->getRenderer(), &d->nullRenderer());
    EXPECT_EQ(Context::getCurrent().getAudioEngine().playEffect("camera.mp3"), -1) << "a fresh null audio answers";
}

// A real backend taken down leaves the same null parts behind, never nothing.
TEST_F(HeadlessBackendTest, RemovingAPartPutsItsNullOneBack) {
    // Its playEffect returns 7 where the null audio returns -1, so the returned number alone tells
    // which backend answered.
    struct Loud : AudioBackend {
        void playBackgroundMusic(const std::string&, bool) override {}
        void setBackgroundMusicVolume(float) override {}
        void pauseAll() override {}
        void resumeAll() override {}
        int playEffect(const std::string&, bool, float, float, float) override { return 7; }
        void stopAllEffects() override {}
    };
    auto* audio = &Context::getCurrent().getAudioEngine();
    audio->setBackend(std::make_unique<Loud>());
    EXPECT_EQ(audio->playEffect("camera.mp3"), 7);
    audio->setBackend(nullptr);
    // The pointer form of dynamic_cast gives null on a mismatch, so a wrong backend type fails the
    // check instead of throwing.
    EXPECT_NE(dynamic_cast<NullAudio*>(&audio->backend()), nullptr);
    EXPECT_EQ(audio->playEffect("camera.mp3"), -1);

    // open returns true with the null launcher as well, so only this flag can show whether the
    // replaced launcher was still called.
    bool launched = false;
    Context::getCurrent().getUrlOpener().setLauncher([&](const std::string&) { return launched = true; });
    Context::getCurrent().getUrlOpener().setLauncher(nullptr);
    EXPECT_TRUE(Context::getCurrent().getUrlOpener().open("https://example.org/"));
    EXPECT_FALSE(launched);

    // Reports every image as 1 x 1, so a width of 40 can only come from the restored header
    // reading. No image is added while this loader is installed, which keeps a 1 x 1 texture from
    // being cached here.
    Context::getCurrent().getTextureCache().setLoader([](const std::string&, int& w, int& h, auto&) {
        w = h = 1;
        return true;
    });
    Context::getCurrent().getTextureCache().setLoader(nullptr);
    Texture* box = Context::getCurrent().getTextureCache().addImage(std::string(TW_TEST_FIXTURES) + "/scenes/img/box.png");
    EXPECT_EQ(box->getPixelsWide(), 40) << "read from the header again";
}

} // namespace
