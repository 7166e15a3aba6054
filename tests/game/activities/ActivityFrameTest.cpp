// The frame the four activities share, checked once per activity: touches refused while
// the gate is shut or an overlay is up, the banner-closed hooks, the more-apps wait, the
// intro and idle loop, and the way out through home and next.
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/Context.h"
#include "engine/base/Ref.h"
#include "engine/input/EventListener.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/session/ScriptSession.h"
#include "engine/storage/UserDefault.h"
#include "game/activities/ActivityScene.h"
#include "game/app/SceneFactory.h"
#include "game/promotion/GamePlay.h"
#include "game/services/SettingsKeys.h"
#include "tests/support/GameTest.h"

using namespace tw;
using twtest::kFrame;

namespace {

// What each activity is expected to do in the shared frame, written out here rather than
// read from the activity table, so that a wrong row in the table fails.
struct Row {
    const char* name;
    Scene* (*make)();
    const char* sceneFile;
    const char* startSound;     // nullptr: none
    bool pulsesSelector;        // the intro pulses "select1" and enables step 0
    const char* hookA;          // played once on the scene file
    const char* hookB;          // then looped
    bool hookBOpensStep0;
    bool bannerClosedIntro;     // closing the banner replays the intro with the start banner sound
    const char* girlFile;       // the idle loop's girl, nullptr: no idle loop
    const char* dogFile;        // the idle loop's puppy, nullptr: none
    const char* homeLeadsTo;
    bool homeClosesGate;
    int homeHandPointer;        // "HandPointerPosition" written by home, -1: not written
    const char* nextLeadsTo;    // nullptr: next is shrunk to nothing and takes no touch
    bool nextClosesGate;
    // Times of hook A and hook B on the scene file when the banner is closed as soon as
    // the loading overlay has gone (the poll that sees it runs at 4 s), the intro's included.
    std::vector<double> hookA_, hookB_;
};

const Row kRows[] = {
    {"Spa", scenes::spa, "Level1.csb", "sounds/tool/startSP.mp3", false, "btnIn", "shampo", true,
     true, "girl.csb", "dog1.csb", "GamePlaySceneSelection", true, -1, "GamePlaySceneEating", true, {3, 7}, {5, 9}},
    {"Eating", scenes::eating, "Level2.csb", "sounds/startEat.mp3", true, "btnIn", "shampo",
     true, true, "Level2_Girl.csb", nullptr, "GamePlaySceneSelection", true, -1, "GamePlaySceneTreatment", true,
     {7}, {9}},
    {"Treatment", scenes::treatment, "Level3.csb", "sounds/startSP.mp3", true, "btnIn",
     "shampo", true, true, "Level2_Girl.csb", nullptr, "MainMenu", true, -1, "GamePlaySceneDressUp", true, {7}, {9}},
    {"DressUp", scenes::dressUp, "DressUp.csb", nullptr, false, "gridIn", "blink", false, false,
     nullptr, nullptr, "GamePlaySceneSelection", false, 6, nullptr, false, {0.5}, {2.5}},
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

constexpr const char* kSelection = "sounds/selection.mp3";
constexpr const char* kStartBanner = "sounds/Makeupstart.mp3";
const Vec2 kEmptySpot(480, 600);

bool setting(const std::string& key) { return Context::getCurrent().getUserDefault().getBoolForKey(key.c_str(), false); }

class ActivityFrame : public twtest::GameTest, public ::testing::WithParamInterface<Row> {
protected:
    const Row& row() const { return GetParam(); }

    ActivityScene* enter() {
        run(GetParam().make());
        auto* layer = dynamic_cast<ActivityScene*>(Context::getCurrent().getDirector().getRunningScene()->getChildren().front());
        EXPECT_NE(layer, nullptr);
        return layer;
    }

    // The child closes the big banner as soon as the loading overlay has gone; the poll at
    // 4 s finds it closed, the banner having opened the gate 0.5 s after its cross.
    ActivityScene* enterAndCloseBanner() {
        ActivityScene* layer = enter();
        const double entered = now();
        closeBanner(entered);
        advance(entered + 4.0 + kFrame - now());
        EXPECT_FALSE(layer->promoOpen);
        EXPECT_TRUE(layer->isSceneTouchEnable());
        return layer;
    }

    // Times at which the activity's scene-file timeline played `anim`.
    std::vector<double> plays(const char* file, const char* anim) const {
        std::vector<double> out;
        for (auto& e : events("timeline"))
            if (e.value("file", "") == file && e.value("anim", "") == anim) out.push_back(e["t"].get<double>());
        return out;
    }

    std::vector<double> effectTimes(const char* file) const {
        std::vector<double> out;
        for (auto& e : events("effect"))
            if (e["file"] == file) out.push_back(e["t"].get<double>());
        return out;
    }

    static void expectTimes(const std::vector<double>& got, const std::vector<double>& want, const char* what) {
        ASSERT_EQ(got.size(), want.size()) << what;
        for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], kFrame + 1e-6) << what << " #" << i;
    }

    bool wroteGate(bool value) const {
        for (auto& e : events("setting"))
            if (e["key"] == keys::kTouchState && e["value"] == value) return true;
        return false;
    }

    static GamePlay* moreAppsScreen(Node* layer) {
        for (Node* child : layer->getChildren())
            if (auto* screen = dynamic_cast<GamePlay*>(child)) return screen;
        return nullptr;
    }

    std::string lastScene() const {
        auto shown = events("scene");
        return shown.empty() ? "" : shown.back()["name"].get<std::string>();
    }

    // A touch that the prologue refuses: the scene neither sparks nor reacts. The big
    // banner beneath hears every unclaimed touch and plays its own touch sound; the
    // scene itself stops no effect and plays nothing.
    void expectRefusedAt(ActivityScene* layer, Vec2 p) {
        clearTrace();
        down(p);
        EXPECT_FALSE(layer->tinySpark->isActive());
        up(p);
        EXPECT_EQ(events("stop-effects").size(), 0u);
        EXPECT_EQ(effects(), std::vector<std::string>{kSelection}) << "only the banner's touch sound";
        EXPECT_EQ(moreAppsScreen(layer), nullptr);
        EXPECT_EQ(count("setting", "key", keys::kMoreAppClick), 0);
    }
};

TEST_P(ActivityFrame, RefusesTouchesWhileTheGateIsShutOrAnOverlayIsUp) {
    ActivityScene* layer = enter();
    const Vec2 moreApps = ScriptSession::nodeCentre(layer->moreAppBtn);
    // Under the loading overlay nothing answers, not even the banner's touch sound.
    clearTrace();
    down(moreApps);
    EXPECT_FALSE(layer->tinySpark->isActive());
    up(moreApps);
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(moreAppsScreen(layer), nullptr);

    advance(twtest::kOverlayGone - now());
    ASSERT_TRUE(layer->promoOpen) << "the big banner is up";
    expectRefusedAt(layer, moreApps);

    closeBanner();
    advance(4.0 + kFrame - now());
    ASSERT_FALSE(layer->promoOpen);
    layer->disableSceneTouch();
    expectRefusedAt(layer, moreApps);

    // The same touch with the gate open is taken: spark at the finger, more-apps opens.
    layer->enableSceneTouch();
    clearTrace();
    down(moreApps);
    EXPECT_TRUE(layer->tinySpark->isActive());
    EXPECT_NE(moreAppsScreen(layer), nullptr);
    up(moreApps);
    EXPECT_FALSE(layer->tinySpark->isActive());
}

TEST_P(ActivityFrame, BannerClosedRunsTheHooks) {
    ActivityScene* layer = enter();
    closeBanner();
    advance(10.0 - now());
    expectTimes(plays(row().sceneFile, row().hookA), row().hookA_, row().hookA);
    expectTimes(plays(row().sceneFile, row().hookB), row().hookB_, row().hookB);
    std::vector<double> startBanner;
    if (row().bannerClosedIntro) startBanner = {4.0};
    expectTimes(effectTimes(kStartBanner), startBanner, kStartBanner);
    EXPECT_FALSE(layer->promoOpen);
    EXPECT_EQ(layer->machine.enabled(steps::Set::Tool, 0), row().hookBOpensStep0);
}

TEST_P(ActivityFrame, IntroAndIdleLoop) {
    ActivityScene* layer = enter();
    if (row().startSound) expectTimes(effectTimes(row().startSound), {0}, row().startSound);
    if (row().pulsesSelector) {
        advance(1.0 - 2 * kFrame);
        EXPECT_FALSE(layer->machine.enabled(steps::Set::Tool, 0));
        advance(3 * kFrame);
        EXPECT_TRUE(layer->machine.enabled(steps::Set::Tool, 0));
        EXPECT_GT(layer->sceneNode->getChildByName("select1")->getNumberOfRunningActions(), 0u) << "select1 pulses";
    }
    advance(8.2 - now());
    if (!row().girlFile) {
        EXPECT_EQ(layer->girlTimeline, nullptr);
        return;
    }
    // One pass lasts 7.933 s: breathing at 0.1 s, the girl's ani1 3.333 s later.
    expectTimes(plays(row().girlFile, "breathing"), {0.1, 8.033}, "breathing");
    expectTimes(plays(row().girlFile, "ani1"), {3.433}, "girl ani1");
    if (row().dogFile) expectTimes(plays(row().dogFile, "ani1"), {0.1, 8.033}, "dog ani1");
    EXPECT_TRUE(layer->promoOpen) << "the banner was never closed";
}

TEST_P(ActivityFrame, MoreAppsKeepsTouchesOutUntilItsScreenHasClosed) {
    ActivityScene* layer = enterAndCloseBanner();
    clearTrace();
    tap(ScriptSession::nodeCentre(layer->moreAppBtn) + Vec2(0, 40));
    const double pressed = now();
    GamePlay* screen = moreAppsScreen(layer);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getLocalZOrder(), 31);
    EXPECT_FALSE(Context::getCurrent().getUserDefault().getBoolForKey(keys::kMoreAppClick, true));
    EXPECT_TRUE(played(kSelection));
    EXPECT_TRUE(layer->promoOpen);

    advance(0.5);
    clearTrace();
    down(kEmptySpot);
    EXPECT_FALSE(layer->tinySpark->isActive());
    up(kEmptySpot);

    tapNode("crossbtn");
    ASSERT_TRUE(setting(keys::kMoreAppClick));
    // Still out until the next poll, at most 2 s after the press.
    advance(pressed + 2.0 - 2 * kFrame - now());
    EXPECT_TRUE(layer->promoOpen);
    advance(3 * kFrame);
    EXPECT_FALSE(layer->promoOpen);
    down(kEmptySpot);
    EXPECT_TRUE(layer->tinySpark->isActive());
    up(kEmptySpot);
}

TEST_P(ActivityFrame, HomeAndNextLeaveAndHearNothingMore) {
    struct Way {
        const char* button;
        bool closesGate;
        int handPointer;
        const char* leadsTo;
    };
    for (const Way& way : {Way{"homeBtn", row().homeClosesGate, row().homeHandPointer, row().homeLeadsTo},
                           Way{"nextBtn", row().nextClosesGate, -1, row().nextLeadsTo}}) {
        SCOPED_TRACE(way.button);
        ActivityScene* layer = enterAndCloseBanner();
        RefPtr<EventListener> listener(layer->touchListener);
        clearTrace();
        tap(ScriptSession::nodeCentre(node(way.button)));
        if (!way.leadsTo) {
            advance(0.5 + kFrame);
            EXPECT_TRUE(listener->registered) << "a button not drawn does nothing";
            EXPECT_TRUE(lastScene().empty());
            continue;
        }
        EXPECT_FALSE(listener->registered) << "the old scene hears no further touch";
        EXPECT_TRUE(played(kSelection));
        EXPECT_EQ(wroteGate(false), way.closesGate);
        if (way.handPointer >= 0) {
            EXPECT_EQ(Context::getCurrent().getUserDefault().getIntegerForKey(keys::kHandPointerPosition, -1), way.handPointer);
        }
        advance(0.5 + kFrame);
        EXPECT_EQ(lastScene(), way.leadsTo);
    }
}

// Buttons whose pictures overlap (home over next): the first in the
// prologue's order is the only one pressed, and the activity beneath hears nothing.
TEST_P(ActivityFrame, OneTouchPressesOneButton) {
    ActivityScene* layer = enterAndCloseBanner();
    layer->nextBtn->setScale(1);  // dress-up's is made at scale 0
    layer->nextBtn->setPosition(layer->homeBtn->getPosition() + Vec2(10, 10));
    clearTrace();
    tap(layer->homeBtn->getPosition() + Vec2(5, 5));
    advance(0.5 + kFrame);
    EXPECT_EQ(lastScene(), row().homeLeadsTo);
    EXPECT_EQ(count("effect", "file", kSelection), 1);
    EXPECT_EQ(count("setting", "key", keys::kHandPointerPosition), row().homeHandPointer >= 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Activities, ActivityFrame, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& test) { return std::string(test.param.name); });

} // namespace
