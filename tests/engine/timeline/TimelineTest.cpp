// Timelines on the fixed-step clock: play once, loop, pause at a frame, two timelines of
// one file on one node, and the faults the game can make.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/AssetCheck.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/Texture.h"
#include "engine/timeline/SceneReader.h"
#include "engine/timeline/Timeline.h"
#include "tests/engine/timeline/SceneFilesTest.h"

using namespace tw;

namespace {

// anim.csb at 60 fps: "box" moves x = frame over frames 0..60; "lamp" fades out and in
// over 100..120 and is scaled by a stepped then eased track over 0..40.
class TimelineTest : public twtest::SceneFilesTest {
protected:
    void SetUp() override {
        SceneFilesTest::SetUp();
        root = SceneReader::createNode("anim.csb");
        stage(root);
        box = findChild<Sprite>(root, "box");
        lamp = findChild<Sprite>(root, "lamp");
        ASSERT_TRUE(box && lamp);
    }
    Timeline* runTimeline() {
        Timeline* t = SceneReader::createTimeline("anim.csb");
        root->runAction(t);
        return t;
    }
    std::string image(Sprite* s) const {
        const std::string& p = s->getTexture()->getPath();
        return p.substr(p.rfind('/') + 1);
    }

    Node* root = nullptr;
    Sprite* box = nullptr;
    Sprite* lamp = nullptr;
};

TEST_F(TimelineTest, PlayOnceHoldsTheLastFrameAndCallsBackOnce) {
    Timeline* t = runTimeline();
    int calls = 0;
    double calledAt = -1;
    t->setLastFrameCallFunc([&] {
        ++calls;
        calledAt = now();
    });
    t->play("move", false);
    EXPECT_EQ(box->getPositionX(), 0);  // the start pose shows at once
    advance(0.5);
    EXPECT_NEAR(box->getPositionX(), 30, 2);
    advance(0.5);
    EXPECT_NEAR(box->getPositionX(), 60, 2);
    advance(1.0);
    EXPECT_EQ(box->getPositionX(), 60);
    EXPECT_EQ(t->getCurrentFrame(), 60);
    EXPECT_FALSE(t->isPlaying());
    EXPECT_EQ(calls, 1);
    // The end frame shows for one frame's time (1/60 s) before the callback.
    EXPECT_NEAR(calledAt, 61.0 / 60, twtest::kFrame);

    auto ev = events("timeline");
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0]["file"], "anim.csb");
    EXPECT_EQ(ev[0]["anim"], "move");
    EXPECT_EQ(ev[0]["loop"], false);
}

TEST_F(TimelineTest, LoopedPlayWrapsToTheStartFrame) {
    Timeline* t = runTimeline();
    t->play("short", true);  // frames 0..30: 31 frames, 31/60 s a round
    frames(15);
    EXPECT_EQ(t->getCurrentFrame(), 30);
    EXPECT_NEAR(box->getPositionX(), 30, 0.01);
    frames(1);
    EXPECT_TRUE(t->isPlaying());
    EXPECT_EQ(t->getCurrentFrame(), 1);  // 32 - 31: leftover time carries into the next round
    EXPECT_NEAR(box->getPositionX(), 1, 0.01);
    advance(31.0 / 60 * 10);  // ten more rounds end where they began
    EXPECT_NEAR(t->getCurrentFrame(), 1, 2);
    EXPECT_TRUE(t->isPlaying());
    EXPECT_EQ(events("timeline").back()["loop"], true);
}

TEST_F(TimelineTest, GotoFrameAndPauseShowsThatPoseAtOnce) {
    Timeline* t = runTimeline();
    struct Pose {
        int frame;
        float x;
        float sx, sy;
        bool lampVisible;
        const char* boxImage;
    };
    // Stepped scale holds 1 until frame 20, then eases (cubic in-out) to 3 by frame 40;
    // visibility and images switch exactly on their keys.
    const Pose poses[] = {
        {10, 10, 1, 1, true, "box.png"},  {20, 20, 2, 4, true, "box.png"},
        {30, 30, 2.5f, 3.5f, true, "lamp.png"}, {45, 45, 3, 3, true, "lamp.png"},
        {89, 60, 3, 3, true, "box.png"},  {90, 60, 3, 3, false, "box.png"},
        {99, 60, 3, 3, false, "box.png"}, {100, 60, 3, 3, true, "box.png"},
    };
    for (const Pose& p : poses) {
        SCOPED_TRACE(p.frame);
        t->gotoFrameAndPause(p.frame);
        EXPECT_NEAR(box->getPositionX(), p.x, 1e-4);
        EXPECT_NEAR(lamp->getScaleX(), p.sx, 1e-4);
        EXPECT_NEAR(lamp->getScaleY(), p.sy, 1e-4);
        EXPECT_EQ(lamp->isVisible(), p.lampVisible);
        EXPECT_EQ(image(box), p.boxImage);
        EXPECT_EQ(t->getCurrentFrame(), p.frame);
        EXPECT_EQ(events("timeline").back()["frame"], p.frame);
    }
    advance(1.0);
    EXPECT_FALSE(t->isPlaying());
    EXPECT_EQ(t->getCurrentFrame(), 100);
    EXPECT_EQ(box->getPositionX(), 60);

    // A pose chosen before the timeline runs shows as soon as it is run.
    Timeline* early = SceneReader::createTimeline("anim.csb");
    early->gotoFrameAndPause(15);
    EXPECT_EQ(box->getPositionX(), 60);
    root->runAction(early);
    EXPECT_EQ(box->getPositionX(), 15);
}

TEST_F(TimelineTest, TwoTimelinesOfOneFileAnimateTheirOwnTracks) {
    Timeline* moves = runTimeline();
    Timeline* blinks = runTimeline();
    moves->gotoFrameAndPause(0);
    blinks->gotoFrameAndPause(0);
    moves->play("move", true);
    blinks->play("blink", true);  // keys nothing of "box", so it leaves the box alone
    EXPECT_EQ(box->getPositionX(), 0);
    EXPECT_EQ(lamp->getOpacity(), 255);
    frames(5);  // 10 timeline frames
    EXPECT_NEAR(box->getPositionX(), 10, 0.01);
    EXPECT_EQ(lamp->getOpacity(), 0);  // frame 110 of the blink
    frames(10);
    EXPECT_NEAR(box->getPositionX(), 30, 0.01);
    EXPECT_EQ(image(box), "lamp.png");
    EXPECT_NEAR(lamp->getScaleX(), 2.5f, 1e-4);  // the move animates the lamp's scale, the blink does not
    // The blink has gone round once (21 frames) and is at frame 109: 0.9 of the way to 0.
    EXPECT_NEAR(lamp->getOpacity(), 25.5, 1);
}

TEST_F(TimelineTest, LeavesAHeldValueToTheGameUntilTheTrackMovesAgain) {
    Timeline* t = runTimeline();
    t->play("move", true);
    frames(21);  // frame 42: the lamp's scale holds 3 until the loop comes round
    lamp->setScale(5);
    frames(5);
    EXPECT_EQ(lamp->getScaleX(), 5);
    frames(10);  // past frame 60 the loop wraps into the stepped key at frame 0
    EXPECT_EQ(lamp->getScaleX(), 1);
}

TEST_F(TimelineTest, AnimationInfo) {
    Timeline* t = runTimeline();
    EXPECT_EQ(t->getDuration(), 120);
    EXPECT_EQ(t->getFrameRate(), 60);
    EXPECT_TRUE(t->hasAnimation("blink"));
    EXPECT_TRUE(t->IsAnimationInfoExists("still"));
    EXPECT_FALSE(t->hasAnimation("Blink"));
    Timeline::AnimationInfo info = t->getAnimationInfo("blink");
    EXPECT_EQ(info.start, 100);
    EXPECT_EQ(info.end, 120);
    EXPECT_FALSE(t->isDone());  // never finishes as an action: it stays on its node
}

TEST_F(TimelineTest, UnknownAnimationsAndFramesAreAssetProblems) {
    Timeline* t = runTimeline();
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    const Case cases[] = {
        {[&] { t->play("nope", true); }, "timeline \"anim.csb\": no animation \"nope\""},
        {[&] { t->getAnimationInfo("gone"); }, "timeline \"anim.csb\": no animation \"gone\""},
        {[&] { t->gotoFrameAndPause(121); }, "timeline \"anim.csb\": pause at frame 121 is outside 0..120"},
        {[&] { t->gotoFrameAndPause(-1); }, "pause at frame -1 is outside 0..120"},
        {[&] { t->gotoFrameAndPlay(500); }, "play from frame 500 is outside 0..120"},
    };
    for (const Case& c : cases) expectProblem(c.call, c.message);

    // Outside strict mode they are ignored, with one log line each.
    assets::setStrict(false);
    t->play("move", false);
    frames(3);
    for (int i = 0; i < 2; ++i)
        for (const Case& c : cases) c.call();
    EXPECT_TRUE(t->isPlaying());
    EXPECT_EQ(t->getCurrentFrame(), 6);
    for (const Case& c : cases) EXPECT_EQ(logged(c.message), 1) << c.message;
    EXPECT_EQ(events("timeline").size(), 1u);  // only the valid play was traced
}

TEST_F(TimelineTest, CallbackMayRemoveTheAnimatedTree) {
    RefPtr<Node> keep(root);
    Timeline* t = runTimeline();
    t->setLastFrameCallFunc([&] { root->removeFromParent(); });
    t->play("still", false);
    frames(3);
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(root->getNumberOfRunningActions(), 0u);  // removal stopped the timeline
}

} // namespace
