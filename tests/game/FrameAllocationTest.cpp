// A steady frame makes no heap allocation: the frame loop, the action manager, the
// timelines and the touch dispatch reuse their storage, idling, with a finger dragging and
// while the menu polls a flag. Frames in which the game does something (an action ran to
// its end, a timeline restarted, a setting written, a network result arrived) may.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/actions/ActionManager.h"
#include "engine/base/Context.h"
#include "engine/base/MainQueue.h"
#include "engine/base/Trace.h"
#include "engine/input/InputRouter.h"
#include "engine/platform/sdl/SdlSoftRenderer.h"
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
#include "tests/support/AllocationCount.h"  // the one file of this program that includes it
#include "tests/support/GameTest.h"

using namespace tw;
using twtest::kFrame;

namespace {

class FrameAllocationTest : public twtest::GameTest {
protected:
    // Plays `n` frames, `before` ahead of each, and fails for each steady one that allocated;
    // returns how many were steady. With `endingCounts` false, a frame in which an action ran
    // to its end still counts as steady (a poll must not end one to wait on).
    int steadyFramesAllocateNothing(int n, const std::function<void(int)>& before = {}, bool endingCounts = true) {
        int steady = 0;
        for (int i = 0; i < n; ++i) {
            const size_t eventsBefore = Context::getCurrent().getTrace().emitted();
            const uint64_t endedBefore = Context::getCurrent().getActionManager().completedCount();
            const size_t resultsBefore = Context::getCurrent().getMainQueue().delivered();
            long allocations = 0;
            {
                twalloc::Scope count;
                if (before) before(i);
                frames(1);
                allocations = count.count();
            }
            if (Context::getCurrent().getTrace().emitted() != eventsBefore ||
                (endingCounts && Context::getCurrent().getActionManager().completedCount() != endedBefore) ||
                Context::getCurrent().getMainQueue().delivered() != resultsBefore)
                continue;
            ++steady;
            EXPECT_EQ(allocations, 0) << "steady frame " << i << " allocated";
        }
        return steady;
    }
    static tw::Node* layerOf() { return Context::getCurrent().getDirector().getRunningScene()->getChildren().front(); }
    static Vec2 centre(tw::Node* n) { return ScriptSession::nodeCentre(n); }
};

TEST_F(FrameAllocationTest, SteadyMainMenuFramesAllocateNothing) {
    if (!twalloc::available()) GTEST_SKIP() << "allocations are not counted under the sanitizers";
    Context::getCurrent().getUserDefault().setBoolForKey(keys::kCookiesShow, true);
    run(MainMenu::createScene());
    advance(10.0);  // past the intro: the menu idles with its looping animations

    const int steady = steadyFramesAllocateNothing(300);
    // Ten seconds of idling are nearly all steady frames: an animation restarts now and then.
    EXPECT_GT(steady, 250);
}

// Drawn with the engine's own renderer (a window without a GPU), the idle menu's frames and
// those of a finger dragging across it allocate nothing either: the renderer keeps its
// buffers from frame to frame.
TEST_F(FrameAllocationTest, TheOwnRenderersSteadyFramesAllocateNothing) {
    if (!twalloc::available()) GTEST_SKIP() << "allocations are not counted under the sanitizers";
    SdlSoftRenderer own(nullptr);
    Director& director = Context::getCurrent().getDirector();
    director.setRenderer(&own);
    director.setDrawEveryFrame(true);
    Context::getCurrent().getUserDefault().setBoolForKey(keys::kCookiesShow, true);
    run(MainMenu::createScene());
    advance(10.0);  // past the intro, every picture drawn once
    EXPECT_GT(steadyFramesAllocateNothing(150), 120);
    down(Vec2(680, 560));
    auto moveAbout = [](int i) {
        Context::getCurrent().getInputRouter().touchMove(901, Vec2(680, 560) + Vec2(float(i % 4) * 12 - 18, float(i % 3) * 10 - 10));
    };
    for (int i = 0; i < 30; ++i) {
        moveAbout(i);
        frames(1);
    }
    EXPECT_GT(steadyFramesAllocateNothing(90, moveAbout), 45);
    up(Vec2(680, 560));
    EXPECT_GT(own.framesPresented(), 200u) << "the frames were drawn";
    director.setDrawEveryFrame(false);
    director.setRenderer(nullptr);
}

// A finger dragging across the menu (its trail following), rubbing the shampoo on the
// puppy in the spa (drops and bubbles, foam and bar) and carrying a dress over the room:
// each move is dispatched without a heap allocation.
TEST_F(FrameAllocationTest, DraggingFramesAllocateNothing) {
    if (!twalloc::available()) GTEST_SKIP() << "allocations are not counted under the sanitizers";
    struct Case {
        const char* screen;
        std::function<Vec2()> enter;  // opens the screen, puts the finger down; where it moves about
    } const cases[] = {
        {"main menu",
         [this] {
             Context::getCurrent().getUserDefault().setBoolForKey(keys::kCookiesShow, true);
             run(MainMenu::createScene());
             advance(10.0);
             down(Vec2(680, 560));  // the sky: no button, only the trail
             return Vec2(680, 560);
         }},
        {"spa",
         [this] {
             const double entered = now();
             run(scenes::spa());
             closeBanner(entered);
             advance(7.0);
             auto* spa = dynamic_cast<GamePlaySceneSpa*>(layerOf());
             down(centre(spa->shelf[0]));
             return centre(spa->bodyTarget);
         }},
        {"dress-up",
         [this] {
             const double entered = now();
             run(scenes::dressUp());
             closeBanner(entered);
             advance(3.0);
             auto* room = dynamic_cast<GamePlaySceneDressUp*>(layerOf());
             tap(centre(room->categoryBtn[0]));
             down(centre(room->itemSprite[0][0][0]));
             EXPECT_TRUE(room->itemDragged());
             return Vec2(250, 300);  // carried about beside the puppy, not yet dropped on it
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        const Vec2 at = c.enter();
        auto moveAbout = [at](int i) {
            Context::getCurrent().getInputRouter().touchMove(901, at + Vec2(float(i % 4) * 12 - 18, float(i % 3) * 10 - 10));
        };
        // The first second of the drag lets the trail's and the tools' emitters reach the
        // number of particles they keep; their storage then stays.
        for (int i = 0; i < 30; ++i) {
            moveAbout(i);
            frames(1);
        }
        const int steady = steadyFramesAllocateNothing(120, moveAbout);
        EXPECT_GT(steady, 60) << "most dragging frames are steady ones";
        EXPECT_FALSE(Context::getCurrent().getDirector().isInTransition()) << "the finger stayed on the screen it dragged on";
        Context::getCurrent().getInputRouter().touchUp(901, at);
        frames(1);
        Context::getCurrent().getDirector().reset();
    }
}

// The menu waits for the privacy notice to close by reading a flag every two seconds:
// the frames of the wait, those of the polls included, allocate nothing (a poll that
// started a new delay each time allocated 11 times).
TEST_F(FrameAllocationTest, TheMenusPollsAllocateNothing) {
    if (!twalloc::available()) GTEST_SKIP() << "allocations are not counted under the sanitizers";
    Context::getCurrent().getUserDefault().setBoolForKey(keys::kCookiesShow, true);
    run(MainMenu::createScene());
    advance(10.0);
    auto* menu = dynamic_cast<MainMenu*>(layerOf());
    Context::getCurrent().getUserDefault().setBoolForKey(keys::kPrivacyLoad, false);
    menu->privacyload();
    frames(2);
    EXPECT_GT(steadyFramesAllocateNothing(300, {}, false), 250) << "ten seconds, five polls";
    EXPECT_TRUE(menu->isBusy);
    Context::getCurrent().getUserDefault().setBoolForKey(keys::kPrivacyLoad, true);
    advance(2.0 + kFrame);
    EXPECT_FALSE(menu->isBusy) << "the next poll sees the flag";
}

} // namespace
