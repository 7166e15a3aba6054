// Mistakes with the scene graph, the dispatcher and the action manager are refused and
// logged once with what and where; handlers that throw leave dispatch and actions usable.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Context.h"
#include "engine/base/Misuse.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/support/GameTest.h"

using namespace tw;

namespace {

// Commits each mistake on a small running scene and compares both the state left behind and the
// exact log text read back from the trace. The table test drives the fixture by hand: for each
// case it sets up, clears the trace, makes the mistake, checks the refusal, makes it again,
// compares the log and tears down. The cases reach the current nodes and dispatcher through the
// fixture passed to them. The later tests look at the debug build's stop and at exceptions that
// escape from a touch handler and from an action step.
class Misuse : public twtest::GameTest {
public:  // the case table below works on the fixture
    // The two nodes are siblings under the running scene, so a case can add something to one and
    // check that the other stayed empty.
    void SetUp() override {
        GameTest::SetUp();
        scene = Scene::create();
        run(scene);
        a = named("a");
        b = named("b");
        scene->addChild(a);
        scene->addChild(b);
    }
    // The name matters because the expected log lines quote it.
    Node* named(const std::string& name) {
        Node* n = Node::create();
        n->setName(name);
        return n;
    }
    // Looked up on each call, since every SetUp brings another dispatcher and a kept pointer would
    // go stale.
    EventDispatcher* d() { return Context::getCurrent().getDirector().getEventDispatcher(); }
    std::vector<std::string> logLines() {
        std::vector<std::string> out;
        for (auto& e : events("log")) out.push_back(e["text"].get<std::string>());
        return out;
    }

    // Reassigned by every SetUp, which is why the cases read them through their argument and
    // capture none of them.
    Scene* scene = nullptr;
    Node* a = nullptr;
    Node* b = nullptr;
    Node* made = nullptr;  // a node a case makes and checks afterwards
};

// One row of the table. The misuse runs twice on the same fixture, so it must be repeatable, and
// refused is asked between the two runs. Where a case makes several different mistakes, line holds
// their messages joined by newlines.
struct Case {
    const char* name;
    std::function<void(Misuse&)> misuse;
    std::string line;                    // the one log line expected
    std::function<bool(Misuse&)> refused;  // the call left everything as it was
};

TEST_F(Misuse, EachMistakeIsRefusedAndLoggedOnceWithWhatAndWhere) {
    // Without this guard a debug build would stop at the first mistake instead of going on to the
    // checks.
    MisuseStopsOff logOnly;
    // Each case names its own nodes: a message is logged once per process.
    const std::vector<Case> cases = {
        {"child that has a parent",
         [](Misuse& t) {
             Node* c = t.named("c1");
             t.a->addChild(c);
             t.b->addChild(c);
         },
         "misuse in Node::addChild: 'c1' already has a parent, 'a', when added to 'b'",
         [](Misuse& t) { return t.a->getChildByName("c1") && t.b->getChildrenCount() == 0; }},
        {"child with a name or tag that has a parent",
         [](Misuse& t) {
             Node* c = t.named("c2");
             t.a->addChild(c);
             // The overloads with a name and with a tag are both tried. Their messages are
             // identical, so only one line is expected for the two.
             t.b->addChild(c, 0, "renamed");
             t.b->addChild(c, 0, 7);
         },
         "misuse in Node::addChild: 'c2' already has a parent, 'a', when added to 'b'",
         [](Misuse& t) {
             Node* c = t.a->getChildByName("c2");
             // Finding the node under its old name shows it was not renamed, and a tag still at -1
             // shows that the 7 was not stored before the refusal.
             return c && c->getTag() == -1 && t.b->getChildrenCount() == 0;
         }},
        {"node added to itself",
         [](Misuse& t) { t.a->addChild(t.a); },
         "misuse in Node::addChild: 'a' added to itself",
         [](Misuse& t) { return t.a->getChildrenCount() == 0 && t.a->getParent() == t.scene; }},
        {"root added below itself",
         [](Misuse& t) {
             // Builds root, mid, leaf as a chain. Adding root to leaf would close a loop, and as
             // root has no parent the check for an existing parent cannot catch it; the ancestors
             // of leaf have to be looked at.
             Node* root = t.made = t.named("root");
             Node* mid = t.named("mid");
             root->addChild(mid);
             mid->addChild(t.named("leaf"));
             mid->getChildByName("leaf")->addChild(root);
         },
         "misuse in Node::addChild: 'root' added to 'leaf', a node below it",
         [](Misuse& t) { return t.made->getParent() == nullptr; }},
        {"fixed priority of 0",
         [](Misuse& t) { t.d()->addEventListenerWithFixedPriority(EventListenerTouchOneByOne::create(), 0); },
         "misuse in EventDispatcher::addEventListenerWithFixedPriority: a fixed priority of 0 (use a "
         "node's listener, or a priority above or below 0)",
         [](Misuse& t) { return t.d()->listenerCount() == 0; }},
        {"one listener on two nodes",
         [](Misuse& t) {
             auto* l = EventListenerTouchOneByOne::create();
             t.d()->addEventListenerWithSceneGraphPriority(l, t.a);
             t.d()->addEventListenerWithSceneGraphPriority(l, t.b);
         },
         "misuse in EventDispatcher::addEventListenerWithSceneGraphPriority: a listener on 'a' added "
         "to a second node, 'b'",
         [](Misuse& t) {
             // The first registration stands: one entry, still on 'a'.
             auto list = t.d()->orderedListeners(EventListener::Type::TouchOneByOne);
             return list.size() == 1 && list[0]->node == t.a;
         }},
        {"a node's listener added again",
         [](Misuse& t) {
             auto* l = EventListenerTouchOneByOne::create();
             t.d()->addEventListenerWithSceneGraphPriority(l, t.b);
             t.d()->addEventListenerWithSceneGraphPriority(l, t.b);
         },
         "misuse in EventDispatcher::addEventListenerWithSceneGraphPriority: a listener on 'b' added again",
         [](Misuse& t) { return t.d()->orderedListeners(EventListener::Type::TouchOneByOne).size() == 1; }},
        {"a fixed listener added again",
         [](Misuse& t) {
             auto* l = EventListenerKeyboard::create();
             // The second call asks for 4, and the check below expects the listener to be kept at
             // 3.
             t.d()->addEventListenerWithFixedPriority(l, 3);
             t.d()->addEventListenerWithFixedPriority(l, 4);
         },
         "misuse in EventDispatcher::addEventListenerWithFixedPriority: a listener of fixed priority 3 "
         "added again",
         [](Misuse& t) {
             auto list = t.d()->orderedListeners(EventListener::Type::Keyboard);
             return list.size() == 1 && list[0]->fixedPriority == 3;
         }},
        {"null action",
         [](Misuse& t) { t.a->runAction(nullptr); },
         "misuse in Node::runAction: a null action run on 'a'",
         [](Misuse& t) { return t.a->getNumberOfRunningActions() == 0; }},
        {"scene graph touched from another thread",
         [](Misuse& t) {
             // Made on the main thread, so creating the node adds no report of its own. The thread
             // is joined before the case returns, so the checks never run alongside it.
             Node* c = t.named("c3");
             std::thread([&] {
                 t.a->addChild(c);
                 c->runAction(DelayTime::create(1));
                 t.b->removeFromParent();
             }).join();
         },
         // Three calls, three places: each reported once.
         "misuse in Node::addChild: called from a thread other than the main one\n"
         "misuse in Node::runAction: called from a thread other than the main one\n"
         "misuse in Node::removeChild: called from a thread other than the main one",
         [](Misuse& t) {
             // None of the three calls took effect: no child was added, no action was registered
             // and 'b' kept its parent.
             return t.a->getChildrenCount() == 0 && t.b->getParent() == t.scene &&
                    Context::getCurrent().getActionManager().targetCount() == 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();  // fresh scene and dispatcher
        clearTrace();  // only this case's lines
        c.misuse(*this);
        // Has to come before the second run, which may repeat valid steps too: in the first case
        // 'a' then receives another child named 'c1'.
        EXPECT_TRUE(c.refused(*this));
        c.misuse(*this);  // the same mistake again logs nothing more
        std::string joined;
        for (auto& l : logLines()) joined += (joined.empty() ? "" : "\n") + l;
        // Compares everything logged over both runs, so a repeated message or an unrelated line
        // fails the case as well.
        EXPECT_EQ(joined, c.line);
        TearDown();
    }
    SetUp();  // what the fixture's own TearDown expects
}

#ifndef NDEBUG
TEST_F(Misuse, StopsTheDebugBuildAtTheMistake) {
    // This style runs the test again in a new process instead of continuing from a fork, which
    // suits a binary that may have started threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(a->addChild(a), "debug build stops at misuse in Node::addChild: 'a' added to itself");
}
#endif

TEST_F(Misuse, AHandlerThatThrowsLeavesTheDispatcherUsable) {
    auto* thrower = EventListenerTouchOneByOne::create();
    // The exception is expected to pass through dispatchTouches to its caller, not to be
    // swallowed.
    thrower->onTouchBegan = [](Touch*, Event*) -> bool { throw std::runtime_error("handler"); };
    d()->addEventListenerWithSceneGraphPriority(thrower, a);
    Touch touch(1, Vec2(10, 10));
    EXPECT_THROW(d()->dispatchTouches(EventDispatcher::TouchPhase::Began, {&touch}), std::runtime_error);

    // A listener added after the throw hears the very next touch.
    d()->removeEventListener(thrower);
    // If the dispatcher still took itself to be inside the failed dispatch, a new listener could
    // be left waiting and the count would stay 0.
    int heard = 0;
    auto* later = EventListenerTouchOneByOne::create();
    // Counts the touch and returns true, which claims it.
    later->onTouchBegan = [&](Touch*, Event*) { return ++heard > 0; };
    d()->addEventListenerWithFixedPriority(later, 1);
    tap({10, 10});
    EXPECT_EQ(heard, 1);
}

TEST_F(Misuse, AnActionStepThatThrowsLeavesTheManagerUsable) {
    // The throwing step holds a token: once its node stops, nothing may keep it alive.
    auto token = std::make_shared<int>(0);
    // Watches the token without owning it. After the reset below only the copies held by the
    // action keep it alive, so its expiry shows that the action's function is gone.
    std::weak_ptr<int> watch = token;
    a->runAction(CallFunc::create([token] { throw std::runtime_error("step"); }));
    token.reset();
    // Stepped as a frame later than the one it was run on.
    EXPECT_THROW(Context::getCurrent().getActionManager().update(twtest::kFrame, 1000), std::runtime_error);
    a->stopAllActions();
    frames(1);  // the release pool lets go of it
    EXPECT_TRUE(watch.expired());

    // Starting from 0 makes the final x equal to the distance moved, 60.
    b->setPosition(0, 0);
    b->runAction(MoveBy::create(2 * twtest::kFrame, Vec2(60, 0)));
    // The move lasts two frames; the third leaves room for its first step and for the manager to
    // drop the finished action.
    frames(3);
    EXPECT_NEAR(b->getPositionX(), 60, 0.01);
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
}

} // namespace
