// The game's own screens drawn every frame on the offscreen renderer, which keeps its last
// picture in its output, redraws only what changed and cuts each run to what of its
// pictures shows: at every check the picture is a full redraw's of the same frame with
// every run drawn whole, byte for byte, through the menu idling and dragged on, the rate-us
// card, the exit dialog over its dim, a fade between scenes, the spa rubbed and the
// dressing room with a dress carried about.
#include <SDL2/SDL.h>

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

class KeptPictureTest : public twtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Backend::Config cfg;
        cfg.window = false;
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
            partial += !renderer().lastDamage().whole() && !renderer().lastDamage().none();
            SDL_Surface* kept = renderer().captureLastFrame();
            DrawList list;
            Context::getCurrent().getDirector().buildDrawList(list);
            SDL_Surface* whole = renderer().fullRedrawOf(list);
            EXPECT_TRUE(twtest::samePixels(kept, whole)) << "frame " << i;
            SDL_FreeSurface(kept);
            SDL_FreeSurface(whole);
        }
    }
    SdlRenderer& renderer() { return *backend.sdlRenderer(); }
    static Node* layerOf() { return Context::getCurrent().getDirector().getRunningScene()->getChildren().front(); }
    static Vec2 centre(Node* n) { return ScriptSession::nodeCentre(n); }
    static void moveAbout(Vec2 at, int i) {
        Context::getCurrent().getInputRouter().touchMove(901, at + Vec2(float(i % 5) * 11 - 22, float(i % 3) * 9 - 9));
    }

    SdlBackend backend;
    int checks = 0, partial = 0;
};

TEST_F(KeptPictureTest, TheGamesScreensAreTheFullRedrawsPixelForPixel) {
    Context::getCurrent().getUserDefault().setBoolForKey(keys::kCookiesShow, true);
    run(MainMenu::createScene());
    play("the menu coming in and idling", 150);
    ASSERT_TRUE(renderer().keepsCanvas()) << "the offscreen renderer keeps its picture";
    EXPECT_TRUE(renderer().keepsInOutput()) << "Mesa's output keeps its content";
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

} // namespace
