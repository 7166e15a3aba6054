// The level-complete popup: the celebration's timing, when taps count, where the buttons lead.
#include <string>
#include <vector>

#include "engine/base/Context.h"
#include "engine/base/Ref.h"
#include "engine/input/EventListener.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/session/ScriptSession.h"
#include "engine/storage/UserDefault.h"
#include "game/services/LevelUp.h"
#include "game/services/SettingsKeys.h"
#include "tests/support/GameTest.h"

using namespace tw;
using twtest::kFrame;

namespace {

// Opens the popup for a given scene number and reads the outcome from the popup's own fields and
// from the trace of events. Tests that look for one tap's effect clear the trace just before it,
// so sounds and events from the celebration do not count.
class LevelUpPopup : public twtest::GameTest {
protected:
    // The popup over a bare layer, as an activity adds it when it is finished.
    LevelUp* open(int sceneNumber) {
        Scene* scene = Scene::create();
        host = Layer::create();
        scene->addChild(host);
        run(scene);
        LevelUp* popup = LevelUp::createLevelUp(nullptr, host, sceneNumber);
        EXPECT_NE(popup, nullptr);
        host->addChild(popup, 20);
        // The popup joins the running scene first and starts its celebration second; the times in
        // the tests count from about here.
        popup->showLevel();
        return popup;
    }

    std::vector<std::string> scenesShown() const {
        std::vector<std::string> out;
        for (auto& e : events("scene")) out.push_back(e["name"].get<std::string>());
        return out;
    }

    static Vec2 centre(Node* n) { return ScriptSession::nodeCentre(n); }

    // A point on none of the popup's buttons.
    Vec2 emptySpot(LevelUp* popup) const {
        // Tries the four corners, ten points in from the edges of a 960 x 640 screen. A button's
        // bounding box is in its parent's space, so the point is converted into the popup's space
        // before the two are compared.
        for (Vec2 p : {Vec2(10, 10), Vec2(950, 10), Vec2(10, 630), Vec2(950, 630)}) {
            bool free = true;
            for (Node* b : {popup->homeButton, popup->replayButton, popup->nextButton})
                free = free && !b->getBoundingBox().containsPoint(popup->convertToNodeSpace(p));
            if (free) return p;
        }
        // ADD_FAILURE marks the test as failed but does not stop it, so a point must still be
        // returned.
        ADD_FAILURE() << "no free corner";
        return {};
    }

    Layer* host = nullptr;
};

TEST_F(LevelUpPopup, CelebrationTiming) {
    LevelUp* popup = open(1);
    frames(1);
    EXPECT_EQ(count("timeline", "anim", "ToyRewardGiven"), 1);
    EXPECT_FALSE(popup->star->isActive());
    // Taking now() off a fixed time gives the step that is left, so rounding in earlier steps does
    // not add up. The star is looked at one frame before 0.33 s and again two frames later, which
    // pins its start to within a frame either side.
    advance(0.33 - kFrame - now());
    EXPECT_FALSE(popup->star->isActive());
    advance(2 * kFrame);
    EXPECT_TRUE(popup->star->isActive());
    EXPECT_FALSE(popup->heart1->isActive());
    advance(0.48 + kFrame - now());
    EXPECT_TRUE(popup->heart1->isActive());
    EXPECT_TRUE(played("sounds/congratulation.mp3"));
    // The same bracket around 1.48 s: touches and the text animation must both be off one frame
    // before it and on one frame after it.
    advance(1.48 - kFrame - now());
    EXPECT_FALSE(popup->touchActive);
    EXPECT_EQ(count("timeline", "anim", "TextAni"), 0);
    advance(2 * kFrame);
    EXPECT_TRUE(popup->touchActive);
    EXPECT_EQ(count("timeline", "anim", "TextAni"), 1);
    EXPECT_FALSE(popup->heart0->isActive());
}

TEST_F(LevelUpPopup, TapsCountFromTheEndOfTheCelebration) {
    LevelUp* popup = open(2);
    Vec2 empty = emptySpot(popup);
    // 1.0 s is before touches open at 1.48 s, and the 1.5 s used further down is just after it.
    advance(1.0 - now());
    clearTrace();
    tap(centre(popup->nextButton));
    EXPECT_TRUE(effects().empty()) << "ignored and silent at 1.0 s";
    EXPECT_FALSE(Context::getCurrent().getDirector().isInTransition());

    advance(1.5 - now());
    clearTrace();
    tap(empty);
    // A tap that hits no button still makes the selection sound, but it writes no setting.
    EXPECT_EQ(effects(), std::vector<std::string>{"sounds/selection.mp3"});
    EXPECT_TRUE(events("setting").empty());

    // A hidden button is not there for the finger.
    popup->nextButton->setVisible(false);
    clearTrace();
    tap(centre(popup->nextButton));
    EXPECT_EQ(effects(), std::vector<std::string>{"sounds/selection.mp3"});
    // Long enough for a scene change to show up: ButtonsLeadOn sees one within 0.5 s and a frame.
    advance(1.0);
    EXPECT_FALSE(Context::getCurrent().getDirector().isInTransition());
    EXPECT_TRUE(scenesShown().empty());
}

TEST_F(LevelUpPopup, ButtonsLeadOn) {
    struct Case {
        int sceneNumber;
        const char* button;
        const char* leadsTo;
    };
    const Case cases[] = {
        {1, "next_btn", "GamePlaySceneEating"},     {2, "next_btn", "GamePlaySceneTreatment"},
        {3, "next_btn", "GamePlaySceneDressUp"},    {1, "replay", "GamePlaySceneSpa"},
        {3, "replay", "GamePlaySceneTreatment"},    {3, "home", "GamePlaySceneSelection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sceneNumber) + " " + c.button);
        // Starts each case from 0, so a value left by an earlier case cannot pass for this one's.
        Context::getCurrent().getUserDefault().setIntegerForKey(keys::kHandPointerPosition, 0);
        LevelUp* popup = open(c.sceneNumber);
        advance(1.5);
        Node* button = std::string(c.button) == "home"     ? popup->homeButton
                       : std::string(c.button) == "replay" ? popup->replayButton
                                                           : popup->nextButton;
        // Holds a reference of its own, because the tap may release the popup's listener and the
        // registered flag is read after that.
        RefPtr<EventListener> listener(popup->popupListener);
        clearTrace();
        tap(centre(button));
        EXPECT_FALSE(listener->registered) << "every listener goes";
        // Home stores the number of the scene it came from, so scene 3 gives 3, while next and
        // replay leave 0. The fallback of -1 tells a missing key from a stored 0.
        int wanted = std::string(c.button) == "home" ? c.sceneNumber : 0;
        EXPECT_EQ(Context::getCurrent().getUserDefault().getIntegerForKey(keys::kHandPointerPosition, -1), wanted);
        advance(0.5 + kFrame);
        EXPECT_EQ(scenesShown(), std::vector<std::string>{c.leadsTo});
    }
}

TEST_F(LevelUpPopup, UnknownSceneNumbersChangeNothing) {
    LevelUp* popup = open(1);
    Scene* before = Context::getCurrent().getDirector().getRunningScene();
    clearTrace();
    // Calls the method directly, with no button or touch check in between, so the number alone
    // decides. The running scene is compared by pointer, so even a fresh copy of the same screen
    // would count as a change.
    for (unsigned n : {0u, 5u}) popup->runSceneNumber(n);
    advance(1.0);
    EXPECT_EQ(Context::getCurrent().getDirector().getRunningScene(), before);
    EXPECT_TRUE(scenesShown().empty());
}

} // namespace
