// The activity selection: the half-second wait, the first choice wins, home.
#include <string>
#include <vector>

#include "engine/base/Context.h"
#include "engine/base/Ref.h"
#include "engine/input/EventListener.h"
#include "engine/input/InputRouter.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/session/ScriptSession.h"
#include "engine/storage/UserDefault.h"
#include "game/activities/GamePlaySceneSelection.h"
#include "game/app/SceneFactory.h"
#include "game/promotion/BigBannerPromotion.h"
#include "game/services/SettingsKeys.h"
#include "tests/support/GameTest.h"

using namespace tw;
using twtest::kFrame;

namespace {

class Selection : public twtest::GameTest {
protected:
    // The banner resets "BigBannerCross" whenever it is built, so in a real session the
    // selection always waits for the first poll. Here the banner counts as closed from the
    // start, as that poll would find it, to reach the choices inside their first 0.5 s.
    GamePlaySceneSelection* enterWithBannerClosed() {
        run(scenes::selection());
        auto* layer =
            dynamic_cast<GamePlaySceneSelection*>(Context::getCurrent().getDirector().getRunningScene()->getChildren().front());
        EXPECT_NE(layer, nullptr);
        Context::getCurrent().getUserDefault().setBoolForKey(keys::kBigBannerCross, true);
        layer->promoOpen = false;
        // ... and its picture gone, as once its cross was touched.
        auto* banner = dynamic_cast<BigBannerPromotion*>(node("bigBanner"));
        EXPECT_NE(banner, nullptr);
        if (banner) banner->covering = false;
        // The loading overlay, which takes every touch for its 2.2 s, taken away early too.
        if (Node* overlay = node("background")) overlay->removeFromParent();
        return layer;
    }

    std::vector<std::string> scenesShown() const {
        std::vector<std::string> out;
        for (auto& e : events("scene")) out.push_back(e["name"].get<std::string>());
        return out;
    }

    Vec2 centreOf(const char* name) const { return ScriptSession::nodeCentre(node(name)); }
};

TEST_F(Selection, ChoicesOpenHalfASecondAfterTheTransition) {
    GamePlaySceneSelection* layer = enterWithBannerClosed();
    clearTrace();

    // Inside the wait a choice only sparks; the touch is still claimed, so nothing beneath
    // hears it (the banner would play its touch sound).
    down(centreOf("spa"));
    EXPECT_TRUE(layer->tinySpark->isActive());
    up(centreOf("spa"));
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(events("stop-effects").size(), 0u);
    EXPECT_FALSE(Context::getCurrent().getDirector().isInTransition());

    advance(0.5 - 2 * kFrame - now());
    EXPECT_FALSE(layer->choiceOpen[0]);
    frames(3);
    for (bool open : layer->choiceOpen) EXPECT_TRUE(open);
    EXPECT_TRUE(played("sounds/game-mode-choose.mp3"));
    EXPECT_EQ(count("timeline", "anim", "ButtonAni"), 1);
    EXPECT_EQ(count("timeline", "anim", "btnBlink"), 1);
}

TEST_F(Selection, EachChoiceStartsItsActivity) {
    const std::pair<const char*, const char*> choices[] = {{"spa", "GamePlaySceneSpa"},
                                                           {"eating", "GamePlaySceneEating"},
                                                           {"treatment", "GamePlaySceneTreatment"},
                                                           {"dressUp", "GamePlaySceneDressUp"}};
    for (auto [choice, activity] : choices) {
        SCOPED_TRACE(choice);
        enterWithBannerClosed();
        advance(0.6);
        clearTrace();
        tapNode(choice);
        EXPECT_TRUE(played("sounds/selection.mp3"));
        advance(0.5 + kFrame);
        EXPECT_EQ(scenesShown(), std::vector<std::string>{activity});
    }
}

TEST_F(Selection, TwoQuickTouchesStartOnlyTheFirstChoice) {
    GamePlaySceneSelection* layer = enterWithBannerClosed();
    advance(0.6);
    clearTrace();
    // Both fingers land in the same frame, before the fade can shut input off.
    Context::getCurrent().getInputRouter().touchDown(1, centreOf("eating"));
    Context::getCurrent().getInputRouter().touchUp(1, centreOf("eating"));
    Context::getCurrent().getInputRouter().touchDown(2, centreOf("spa"));
    Context::getCurrent().getInputRouter().touchUp(2, centreOf("spa"));
    frames(1);
    EXPECT_TRUE(layer->promoOpen);
    EXPECT_FALSE(layer->choiceOpen[1]);
    EXPECT_TRUE(layer->choiceOpen[0]) << "the second touch was never heard";
    EXPECT_EQ(count("effect", "file", "sounds/selection.mp3"), 1);
    advance(0.6);
    EXPECT_EQ(scenesShown(), std::vector<std::string>{"GamePlaySceneEating"});
}

TEST_F(Selection, HomeLeavesTheGateOpen) {
    GamePlaySceneSelection* layer = enterWithBannerClosed();
    advance(0.6);
    RefPtr<EventListener> listener(layer->touchListener);
    clearTrace();
    tapNode("homeBtn");
    EXPECT_FALSE(listener->registered);
    for (auto& e : events("setting")) EXPECT_FALSE(e["key"] == keys::kTouchState && e["value"] == false);
    EXPECT_TRUE(layer->isSceneTouchEnable());
    advance(0.5 + kFrame);
    EXPECT_EQ(scenesShown(), std::vector<std::string>{"MainMenu"});
}

TEST_F(Selection, WaitsForTheBannerBeforeTakingAnyTouch) {
    run(scenes::selection());
    auto* layer = dynamic_cast<GamePlaySceneSelection*>(Context::getCurrent().getDirector().getRunningScene()->getChildren().front());
    ASSERT_NE(layer, nullptr);
    advance(1.0);
    ASSERT_TRUE(layer->choiceOpen[0]);
    EXPECT_TRUE(layer->promoOpen);
    tapNode("spa");
    EXPECT_FALSE(Context::getCurrent().getDirector().isInTransition()) << "refused while the banner is up";

    closeBanner();                  // once the loading overlay has gone
    advance(4.0 - now() + kFrame);  // the poll at 4 s sees the banner closed, the gate open
    EXPECT_FALSE(layer->promoOpen);
    tapNode("spa");
    EXPECT_TRUE(Context::getCurrent().getDirector().isInTransition());
}

} // namespace
