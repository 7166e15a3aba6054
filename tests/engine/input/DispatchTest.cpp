// Touch and key dispatch order, claiming and swallowing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Context.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/InputRouter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "tests/support/GameTest.h"

using namespace tw;

namespace {

// Sends taps, single fingers and keys through the input path and compares the callbacks that ran
// with an expected list. Listeners built by single() append their name to log, so one vector
// comparison shows who heard a touch, in what order, and who stayed silent. They hang either on
// nodes that child() puts under the running scene or on a fixed priority number. gtest builds a
// fresh fixture for each test, so log starts empty; tests with several phases clear it between
// them. Events sent straight to the router are followed by frames(1) before the log is compared.
class Dispatch : public twtest::GameTest {
protected:
    void SetUp() override {
        // gtest calls only this override, so the base set-up has to be called by hand, before a
        // scene is created and run on top of it.
        GameTest::SetUp();
        scene = Scene::create();
        run(scene);
    }
    EventDispatcher* d() { return Context::getCurrent().getDirector().getEventDispatcher(); }

    // A single-touch listener that logs its name and answers `claim`.
    EventListenerTouchOneByOne* single(const std::string& name, bool claim, bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // name and claim are captured by copy because the callbacks outlive this call; references
        // to the parameters would dangle. log is reached through this, so it is the fixture's own
        // vector that grows.
        l->onTouchBegan = [=, this](Touch*, Event*) {
            log.push_back(name);
            return claim;
        };
        // Only a listener that claimed the touch hears its end, so ":end" in the log also proves
        // the claim: with claim false a tap leaves just the name.
        l->onTouchEnded = [=, this](Touch*, Event*) { log.push_back(name + ":end"); };
        return l;
    }
    // All nodes are direct children of the scene, so local z decides between those of equal global
    // z. The default global z of 0 leaves the order to z alone.
    Node* child(int z, float globalZ = 0) {
        Node* n = Node::create();
        n->setGlobalZOrder(globalZ);
        scene->addChild(n, z);
        return n;
    }

    Scene* scene = nullptr;
    std::vector<std::string> log;
};

// Nobody claims, so one tap visits all six listeners. Fixed priorities run upwards, -5 before -1,
// then come the nodes from the top down: lifted (global 3), high (local 5), low (local 1), and
// last the fixed 2. Registration order differs from this, so a dispatcher that merely kept
// insertion order would fail.
TEST_F(Dispatch, PriorityOrderFixedNegativeThenTopMostNodeThenFixedPositive) {
    Node* low = child(1);
    Node* high = child(5);
    Node* lifted = child(0, 3);  // global z beats local z
    d()->addEventListenerWithFixedPriority(single("pos", false, false), 2);
    d()->addEventListenerWithSceneGraphPriority(single("low", false, false), low);
    d()->addEventListenerWithSceneGraphPriority(single("high", false, false), high);
    d()->addEventListenerWithSceneGraphPriority(single("lifted", false, false), lifted);
    d()->addEventListenerWithFixedPriority(single("neg", false, false), -1);
    d()->addEventListenerWithFixedPriority(single("neg2", false, false), -5);
    tap({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"neg2", "neg", "lifted", "high", "low", "pos"}));
}

TEST_F(Dispatch, ClaimAndSwallow) {
    struct Case {
        bool claim, swallow;
        std::vector<std::string> expected;
        bool multiHears;
    };
    const Case cases[] = {
        {false, false, {"top", "below"}, true},                       // nobody claims: everyone, then multi
        {true, false, {"top", "below", "top:end"}, true},              // claimed, not swallowed: goes on
        {true, true, {"top", "top:end"}, false},                       // claimed and swallowed: stops there
        {false, true, {"top", "below"}, true},                         // swallowing without claiming stops nothing
    };
    for (const auto& c : cases) {
        log.clear();
        // Drops the previous round's listeners. Its nodes stay in the scene but have nothing left
        // to hear with, so each case sees only its own pair and the multi-touch listener.
        d()->removeAllEventListeners();
        Node* below = child(1);
        Node* top = child(2);
        d()->addEventListenerWithSceneGraphPriority(single("top", c.claim, c.swallow), top);
        d()->addEventListenerWithSceneGraphPriority(single("below", false, false), below);
        bool multi = false;
        auto* all = EventListenerTouchAllAtOnce::create();
        // Records only that the multi-touch listener was reached, not when, so its place relative
        // to the single-touch ones is not checked here.
        all->onTouchesBegan = [&](const std::vector<Touch*>&, Event*) { multi = true; };
        d()->addEventListenerWithSceneGraphPriority(all, below);
        tap({5, 5});
        EXPECT_EQ(log, c.expected) << "claim " << c.claim << " swallow " << c.swallow;
        EXPECT_EQ(multi, c.multiHears) << "claim " << c.claim << " swallow " << c.swallow;
    }
}

// A second finger, or a palm resting beside the finger that holds something, is answered
// by the listener that holds the first (a tap still works) but never followed by it.
TEST_F(Dispatch, ASingleTouchListenerHoldsOneFingerAtATime) {
    Node* below = child(1);
    Node* top = child(2);
    // Claims and swallows, so "below" must be missing from every log in this test, even for a
    // finger that the holder answers without holding.
    auto* holder = single("top", true, true);
    holder->onTouchMoved = [this](Touch* t, Event*) { log.push_back("top:move" + std::to_string(t->getID())); };
    holder->onTouchCancelled = [this](Touch* t, Event*) { log.push_back("top:cancel" + std::to_string(t->getID())); };
    d()->addEventListenerWithSceneGraphPriority(holder, top);
    d()->addEventListenerWithSceneGraphPriority(single("below", true, false), below);
    std::vector<int> multi;
    auto* all = EventListenerTouchAllAtOnce::create();
    // Notes the first touch of each batch, which is enough to tell whose move arrived.
    all->onTouchesMoved = [&](const std::vector<Touch*>& ts, Event*) { multi.push_back(ts.front()->getID()); };
    d()->addEventListenerWithSceneGraphPriority(all, below);

    auto& router = Context::getCurrent().getInputRouter();
    router.touchDown(1, {5, 5});
    frames(1);
    router.touchDown(2, {6, 6});  // answered, swallowed, but not held: top holds finger 1
    router.touchMove(2, {7, 7});
    router.touchMove(1, {8, 8});
    router.touchUp(2, {7, 7});
    frames(1);
    // The second "top" is finger 2 being answered. Its move and its lift leave no entry, while
    // finger 1's move still arrives although finger 2 went down in between.
    EXPECT_EQ(log, (std::vector<std::string>{"top", "top", "top:move1"}));
    EXPECT_EQ(multi, std::vector<int>{2}) << "finger 2's move belongs to no single-touch listener";

    log.clear();
    // The lift and the next press fall in the same frame, so they must be handled in order: were
    // finger 3 seen before finger 1's lift, it would be answered but not held, and "top:move3"
    // would be missing.
    router.touchUp(1, {8, 8});
    router.touchDown(3, {5, 5});  // free again: the next finger is held
    router.touchMove(3, {6, 6});
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"top:end", "top", "top:move3"}));

    // Yielding from onTouchBegan hands the listener to the newcomer.
    log.clear();
    holder->onTouchBegan = [&](Touch* t, Event*) {
        log.push_back("top" + std::to_string(t->getID()));
        // Yields before returning true, so the claim on the new finger finds the listener free.
        // Finger 3 is still down, yet its later move reaches nobody here, and the handover logs no
        // cancel for it.
        holder->yieldHeldTouch();
        return true;
    };
    router.touchDown(4, {5, 5});
    router.touchMove(3, {7, 7});
    router.touchMove(4, {7, 7});
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"top4", "top:move4"}));

    // A dialog opening ends the hold: the holder hears a cancel, then nothing of that finger.
    log.clear();
    // Finger 4 is the one held at this point, so it alone is cancelled; its lift afterwards gives
    // no "top:end".
    d()->cancelClaimedTouches();
    router.touchMove(4, {9, 9});
    router.touchUp(4, {9, 9});
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"top:cancel4"}));

    // A finger that lifts while input is off (a scene transition) still frees its listener.
    router.touchUp(3, {7, 7});
    // Replaces the yielding callback. With yieldHeldTouch() still in it, finger 6 would be held
    // whether or not finger 5's lift had freed the listener, and the check below would prove
    // nothing.
    holder->onTouchBegan = [&](Touch* t, Event*) {
        log.push_back("top" + std::to_string(t->getID()));
        return true;
    };
    log.clear();
    router.touchDown(5, {5, 5});
    // Lets finger 5 be claimed while input is still on; the frame after its lift then runs with
    // input off.
    frames(1);
    d()->setEnabled(false);
    router.touchUp(5, {5, 5});
    frames(1);
    d()->setEnabled(true);
    router.touchDown(6, {5, 5});
    router.touchMove(6, {6, 6});
    frames(1);
    // No "top:end" for finger 5: the lift frees the listener without telling it. "top:move6" is
    // the proof that it was free.
    EXPECT_EQ(log, (std::vector<std::string>{"top5", "top6", "top:move6"}));
}

TEST_F(Dispatch, ListenersChangedDuringDispatch) {
    Node* a = child(2);
    Node* b = child(1);
    auto* late = single("late", false, false);
    auto* victim = single("victim", false, false);
    auto* first = EventListenerTouchOneByOne::create();
    // Limits the changes to the first tap, so the second one shows their settled result.
    bool once = false;
    first->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("first");
        if (!once) {
            once = true;
            d()->addEventListenerWithFixedPriority(late, -10);  // heard from the next touch on
            d()->removeEventListener(victim);                   // silent at once
        }
        return false;
    };
    d()->addEventListenerWithSceneGraphPriority(first, a);
    d()->addEventListenerWithSceneGraphPriority(victim, b);
    tap({1, 1});
    // Removal and adding take effect at different times. victim sits below first and would have
    // been next, yet is already silent; late, at -10, has to wait although its priority puts it
    // ahead of every node.
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    log.clear();
    tap({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"late", "first"}));
}

// The main menu re-adds its listener when it is entered again, which may happen inside a
// dispatch: the listener must not end up registered twice.
TEST_F(Dispatch, ListenerRemovedAndAddedAgainDuringADispatchIsThereOnce) {
    Node* a = child(2);
    Node* b = child(1);
    auto* menu = single("menu", false, false);
    auto* first = EventListenerTouchOneByOne::create();
    bool once = false;
    first->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("first");
        if (!once) {
            once = true;
            // Both calls happen while the tap is still being dispatched, and menu's turn, on the
            // lower node, has not come yet.
            d()->removeEventListener(menu);
            d()->addEventListenerWithSceneGraphPriority(menu, b);
        }
        return false;
    };
    d()->addEventListenerWithSceneGraphPriority(first, a);
    d()->addEventListenerWithSceneGraphPriority(menu, b);
    // Compared with the count after the tap, so the remove and add must cancel out; a double
    // registration would also show as a second "menu" in the last log.
    const size_t before = d()->listenerCount();
    tap({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"first"})) << "re-added: heard from the next touch on";
    EXPECT_EQ(d()->listenerCount(), before);
    log.clear();
    tap({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"first", "menu"}));
}

TEST_F(Dispatch, NodeListenersHearOnlyWhileRunning) {
    Node* detached = Node::create();
    // The test keeps its own reference, as the node is taken out of the scene and added again
    // below; release() at the end pairs with it.
    detached->retain();
    // Registered before the node has a parent. The registration is kept but silent, and starts to
    // work once the node joins the running scene, with no second call.
    d()->addEventListenerWithSceneGraphPriority(single("detached", true, true), detached);
    tap({1, 1});
    EXPECT_TRUE(log.empty());
    scene->addChild(detached);
    tap({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"detached", "detached:end"}));
    detached->removeFromParent();  // cleanup detaches its listeners
    log.clear();
    // Being back in the scene does not bring the listener back: it would have to be registered
    // again.
    scene->addChild(detached);
    tap({1, 1});
    EXPECT_TRUE(log.empty());
    detached->release();
}

TEST_F(Dispatch, KeysGoToKeyboardListenersAndRemoveAllSilencesEveryone) {
    std::vector<int> keys;
    auto* k = EventListenerKeyboard::create();
    k->onKeyReleased = [&](KeyCode c, Event*) { keys.push_back(static_cast<int>(c)); };
    d()->addEventListenerWithFixedPriority(k, 3);
    key(6);
    key(7);
    EXPECT_EQ(keys, (std::vector<int>{6, 7}));
    // Would claim the tap below if it survived, so the empty log covers touch listeners as the
    // unchanged key count covers keyboard ones.
    d()->addEventListenerWithSceneGraphPriority(single("n", true, false), child(0));
    d()->removeAllEventListeners();
    key(6);
    tap({1, 1});
    EXPECT_EQ(keys.size(), 2u);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(d()->listenerCount(), 0u);
}

} // namespace
