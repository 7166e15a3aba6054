// The game's own screens drawn every frame, on the offscreen OpenGL renderer (which keeps its
// last picture in its output, redraws only what changed and cuts each run to what of its
// pictures shows) and on the engine's own CPU renderer (which redraws only what changed,
// to the pixel): at every check the picture is a full redraw's of the same frame, byte for
// byte, through the menu idling and dragged on, the rate-us card, the exit dialog over its
// dim, a fade between scenes, the spa rubbed and the dressing room with a dress carried
// about. The two renderers draw the same pictures to within rounding.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/base/Context.h"
#include "engine/input/InputRouter.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/session/ScriptSession.h"
#include "engine/storage/UserDefault.h"
#include "game/activities/dressup/GamePlaySceneDressUp.h"
#include "game/activities/spa/GamePlaySceneSpa.h"
#include "game/app/SceneFactory.h"
#include "game/menus/MainMenu.h"
#include "game/services/SettingsKeys.h"
#include "tests/engine/platform/sdl/SdlTestSupport.h"
#include "tests/support/GameTest.h"

using namespace tw;

namespace {

using Drawing = Backend::Config::Drawing;

class KeptPictureTest : public twtest::GameTest, public ::testing::WithParamInterface<Drawing> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Backend::Config cfg;
        cfg.window = false;
        cfg.drawing = GetParam();
        ASSERT_TRUE(backend.init(tw::Context::getCurrent(), cfg)) << SDL_GetError();
        Context::getCurrent().getDirector().setRenderer(backend.renderer());
        Context::getCurrent().getDirector().setDrawEveryFrame(true);
    }
    void TearDown() override {
        Context::getCurrent().getDirector().setDrawEveryFrame(false);
        GameTest::TearDown();
        backend.shutdown();
    }
    // Plays `n` frames, `before` ahead of each, comparing the picture with a full redraw
    // every `every` frames and after the last.
    void play(const char* what, int n, const std::function<void(int)>& before = {}, int every = 7) {
        SCOPED_TRACE(what);
        for (int i = 0; i < n; ++i) {
            if (before) before(i);
            frames(1);
            if (i % every != every - 1 && i != n - 1) continue;
            ++checks;
            const FrameDamage& damage = gl() ? gl()->lastDamage() : own()->lastDamage();
            partial += !damage.whole() && !damage.none();
            SDL_Surface* kept = gl() ? gl()->captureLastFrame() : own()->captureLastFrame();
            DrawList list;
            Context::getCurrent().getDirector().buildDrawList(list);
            list.sortByGlobalZ();
            SDL_Surface* whole = gl() ? gl()->fullRedrawOf(list) : own()->fullRedrawOf(list);
            EXPECT_TRUE(twtest::samePixels(kept, whole)) << "frame " << i;
            SDL_FreeSurface(kept);
            SDL_FreeSurface(whole);
        }
    }
    SdlRenderer* gl() { return backend.sdlRenderer(); }
    SdlSoftRenderer* own() { return backend.softRenderer(); }
    static Node* layerOf() { return Context::getCurrent().getDirector().getRunningScene()->getChildren().front(); }
    static Vec2 centre(Node* n) { return ScriptSession::nodeCentre(n); }
    static void moveAbout(Vec2 at, int i) {
        Context::getCurrent().getInputRouter().touchMove(901, at + Vec2(float(i % 5) * 11 - 22, float(i % 3) * 9 - 9));
    }

    SdlBackend backend;
    int checks = 0, partial = 0;
};

TEST_P(KeptPictureTest, TheGamesScreensAreTheFullRedrawsPixelForPixel) {
    Context::getCurrent().getUserDefault().setBoolForKey(keys::kCookiesShow, true);
    run(MainMenu::createScene());
    play("the menu coming in and idling", 150);
    if (gl()) {
        ASSERT_TRUE(gl()->keepsCanvas()) << "the offscreen renderer keeps its picture";
        EXPECT_TRUE(gl()->keepsInOutput()) << "Mesa's output keeps its content";
    }
    down(Vec2(680, 560));
    play("a finger dragging the trail across the menu", 45, [](int i) { moveAbout(Vec2(680, 560), i); });
    up(Vec2(680, 560));
    tapNode("rateusbtn");
    play("the rate-us card", 40);
    tapNode("rateUsNode/no");
    play("the card going", 30);
    key(6);
    play("the exit dialog over its dim", 40);
    tapNode("dialogNode/text/no");
    play("the dialog going", 30);

    double entered = now();
    Context::getCurrent().getDirector().replaceScene(scenes::spa(), 0.5f);
    play("the fade into the spa, and its banner", 60, {}, 3);
    closeBanner(entered);
    play("the banner closing", 210);
    auto* spa = dynamic_cast<GamePlaySceneSpa*>(layerOf());
    ASSERT_NE(spa, nullptr);
    down(centre(spa->shelf[0]));
    const Vec2 puppy = centre(spa->bodyTarget);
    play("the shampoo rubbed on the puppy", 60, [puppy](int i) { moveAbout(puppy, i); });
    up(puppy);
    play("the shampoo gliding home", 30);

    entered = now();
    Context::getCurrent().getDirector().replaceScene(scenes::dressUp(), 0.5f);
    play("the fade into the dressing room", 30);
    closeBanner(entered);
    play("the banner closing", 90);
    auto* room = dynamic_cast<GamePlaySceneDressUp*>(layerOf());
    ASSERT_NE(room, nullptr);
    tap(centre(room->categoryBtn[0]));
    play("the dresses shown", 20);
    down(centre(room->itemSprite[0][0][0]));
    play("a dress carried about", 40, [](int i) { moveAbout(Vec2(250, 300), i); });
    move(centre(room->dropRect));
    play("the dress put on", 40);

    EXPECT_GT(checks, 100);
    EXPECT_GT(partial, checks / 2) << "most checked frames redrew only a part";
}

// How far apart two pictures of the same size are: the largest difference of a channel,
// and the share of pixels that differ by more than `by` in some channel.
struct Apart {
    int most = 0;
    double share = 0;
};
Apart apart(SDL_Surface* a, SDL_Surface* b, int by) {
    Apart out;
    long over = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = static_cast<const uint8_t*>(a->pixels) + y * a->pitch;
        const auto* rb = static_cast<const uint8_t*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < a->w; ++x) {
            int d = 0;
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(ra[x * 3 + c]) - int(rb[x * 3 + c])));
            out.most = std::max(out.most, d);
            over += d > by;
        }
    }
    out.share = double(over) / (double(a->w) * a->h);
    return out;
}

// The same frames drawn whole by OpenGL (Mesa) and by the engine's own renderer: a few
// levels apart where pictures are filtered or blended (their roundings differ), and that
// in few places.
class SamePictureTest : public KeptPictureTest {};

TEST_P(SamePictureTest, OpenGLAndTheOwnRendererDrawTheSamePictures) {
    ASSERT_NE(gl(), nullptr);
    SdlSoftRenderer own(nullptr);
    auto compare = [&](const char* what) {
        SCOPED_TRACE(what);
        DrawList list;
        Context::getCurrent().getDirector().buildDrawList(list);
        list.sortByGlobalZ();
        SDL_Surface* a = gl()->fullRedrawOf(list);
        SDL_Surface* b = own.fullRedrawOf(list);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(a->w, b->w);
        ASSERT_EQ(a->h, b->h);
        ASSERT_EQ(a->format->format, SDL_PIXELFORMAT_RGB24);
        ASSERT_EQ(b->format->format, SDL_PIXELFORMAT_RGB24);
        const Apart d = apart(a, b, 2);
        EXPECT_LE(d.most, 6);
        EXPECT_LT(d.share, 0.001);
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
    };
    Context::getCurrent().getUserDefault().setBoolForKey(keys::kCookiesShow, true);
    run(MainMenu::createScene());
    frames(60);
    compare("the menu");
    key(6);
    frames(20);
    compare("the exit dialog over its dim");
    tapNode("dialogNode/text/no");
    frames(20);
    double entered = now();
    Context::getCurrent().getDirector().replaceScene(scenes::spa(), 0.5f);
    frames(8);
    compare("the fade into the spa");
    closeBanner(entered);
    frames(120);
    compare("the spa");
    entered = now();
    Context::getCurrent().getDirector().replaceScene(scenes::dressUp(), 0.5f);
    frames(30);
    closeBanner(entered);
    frames(90);
    compare("the dressing room");
}

INSTANTIATE_TEST_SUITE_P(FromOpenGL, SamePictureTest, ::testing::Values(Drawing::OpenGL),
                         [](const auto&) { return std::string("OpenGL"); });
INSTANTIATE_TEST_SUITE_P(Renderers, KeptPictureTest, ::testing::Values(Drawing::OpenGL, Drawing::Own),
                         [](const auto& test) { return std::string(test.param == Drawing::Own ? "Own" : "OpenGL"); });

} // namespace
