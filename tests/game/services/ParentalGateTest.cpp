// The grown-ups' question in front of every link that leaves the game.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "engine/base/Context.h"
#include "engine/base/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/platform/OpenUrl.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/services/ParentalGate.h"
#include "tests/game/menus/MenuTestSupport.h"
#include "tests/support/GameTest.h"

using namespace tw;

namespace {

// A screen under the gate that counts the touches and back keys it hears.
class Screen : public Layer {
public:
    static Screen* create() {
        auto* s = new Screen();
        s->autorelease();
        s->init();
        s->addTouchListener(true);
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyReleased = [s](KeyCode, Event*) { ++s->keys; };
        Context::getCurrent().getDirector().getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, s);
        return s;
    }
    bool onTouchBegan(Touch*, Event*) override {
        ++touches;
        return true;
    }
    int touches = 0, keys = 0;
};

class ParentalGateTest : public twtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Scene* s = Scene::create();
        screen = Screen::create();
        s->addChild(screen);
        run(s);
        ParentalGate::install(true);
    }
    void TearDown() override {
        ParentalGate::install(false);
        GameTest::TearDown();
    }
    // The game asks for a link, as the rate-us card does.
    void ask(const std::string& url = "https://example.org/app") {
        ASSERT_TRUE(Context::getCurrent().getUrlOpener().open(url));
        frames(1);
    }
    std::vector<std::string> gateStates() const {
        std::vector<std::string> out;
        for (auto& e : events("gate")) out.push_back(e["state"]);
        return out;
    }
    twtest::StubApp app;
    Screen* screen = nullptr;
};

// What a grown-up or a child does once the card has been up for its deaf half second.
enum class Act { TapNext, TapWrongKey, TapBeside, TapCardBetweenKeys, BackKey, TypeNext, TypeWrong };

TEST_F(ParentalGateTest, OnlyTheWholeNumberOpensTheLinkAndNothingUnderTheGateHears) {
    struct Case {
        const char* what;
        std::vector<Act> acts;
        bool opens;
        const char* state;  // "" while the gate stays up
    };
    const Case cases[] = {
        {"three right digits", {Act::TapNext, Act::TapNext, Act::TapNext}, true, "passed"},
        {"typed on the keyboard", {Act::TypeNext, Act::TypeNext, Act::TypeNext}, true, "passed"},
        {"wrong first digit", {Act::TapWrongKey}, false, "closed"},
        {"two right, then a wrong one", {Act::TapNext, Act::TapNext, Act::TapWrongKey}, false, "closed"},
        {"a wrong digit typed", {Act::TypeNext, Act::TypeWrong}, false, "closed"},
        {"tap beside the card", {Act::TapBeside}, false, "closed"},
        {"back key", {Act::TapNext, Act::BackKey}, false, "closed"},
        {"tap on the card between the keys", {Act::TapCardBetweenKeys}, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearTrace();
        ParentalGate::forgetMisses();
        screen->touches = screen->keys = 0;
        ask();
        ParentalGate* gate = ParentalGate::current();
        ASSERT_NE(gate, nullptr);
        EXPECT_EQ(gateStates(), std::vector<std::string>{"shown"});
        advance(ParentalGate::kDeafTime);
        const int number = gate->number();
        int typed = 0;
        auto digit = [&](int i) { return number / (i == 0 ? 100 : i == 1 ? 10 : 1) % 10; };
        for (Act act : c.acts) {
            EXPECT_TRUE(events("open").empty()) << "nothing opens before the whole answer";
            switch (act) {
            case Act::TapNext: tapNode("gateDigit" + std::to_string(++typed)); break;
            case Act::TapWrongKey: tapNode("gateKey" + std::to_string((digit(typed) + 1) % 10)); break;
            case Act::TapBeside: tap(Vec2(60, 60)); break;
            case Act::TapCardBetweenKeys: tap(Vec2(428, 190)); break;
            case Act::BackKey: key(6); break;
            case Act::TypeNext: key(48 + digit(typed++)); break;
            case Act::TypeWrong: key(48 + (digit(typed) + 5) % 10); break;
            }
            frames(1);
        }
        auto opens = events("open");
        ASSERT_EQ(opens.size(), c.opens ? 1u : 0u);
        if (c.opens) {
            EXPECT_EQ(opens[0]["url"], "https://example.org/app");
        }
        if (*c.state) {
            EXPECT_EQ(gateStates(), (std::vector<std::string>{"shown", c.state}));
            EXPECT_EQ(ParentalGate::current(), nullptr);
            EXPECT_EQ(node("parentalGate"), nullptr);
        } else {
            EXPECT_EQ(gateStates(), std::vector<std::string>{"shown"});
            ASSERT_NE(ParentalGate::current(), nullptr);
            tap(Vec2(60, 60));  // leave it for the next case
            frames(1);
        }
        EXPECT_EQ(screen->touches, 0) << "the screen under the gate heard a touch";
        EXPECT_EQ(screen->keys, 0) << "the screen under the gate heard the key";
        // Everything under it works again once it has gone.
        tap(Vec2(60, 60));
        frames(1);
        EXPECT_EQ(screen->touches, 1);
    }
}

TEST_F(ParentalGateTest, NothingAnswersTheCardInItsFirstHalfSecond) {
    ask();
    // A double tap: the second tap lands where the right key is, 0.2 s after the card came.
    advance(0.2);
    tapNode("gateDigit1");
    key(48 + ParentalGate::current()->number() / 100);
    frames(1);
    // A finger that came down in time (0.43 s) and lifts after it does not count either.
    advance(0.1);
    down(twtest::worldBox(node("gateDigit1")).origin + Vec2(40, 40));
    advance(0.2);
    up(twtest::worldBox(node("gateDigit1")).origin + Vec2(40, 40));
    frames(1);
    ASSERT_NE(ParentalGate::current(), nullptr);
    EXPECT_EQ(gateStates(), std::vector<std::string>{"shown"});
    // From half a second on, every touch answers.
    for (int i = 1; i <= 3; ++i) {
        tapNode("gateDigit" + std::to_string(i));
        frames(1);
    }
    EXPECT_EQ(gateStates(), (std::vector<std::string>{"shown", "passed"}));
    EXPECT_EQ(events("open").size(), 1u);
}

TEST_F(ParentalGateTest, AfterThreeWrongAnswersInARowItStaysAwayForAMinute) {
    auto missOnce = [this] {
        ask();
        advance(ParentalGate::kDeafTime);
        tap(Vec2(60, 60));
        frames(1);
    };
    // A pass in between starts the count again.
    missOnce();
    missOnce();
    ask();
    advance(ParentalGate::kDeafTime);
    for (int i = 1; i <= 3; ++i) {
        tapNode("gateDigit" + std::to_string(i));
        frames(1);
    }
    missOnce();
    missOnce();
    EXPECT_NE(gateStates().back(), "resting");
    missOnce();  // the third in a row
    clearTrace();
    ASSERT_TRUE(Context::getCurrent().getUrlOpener().open("https://example.org/app"));
    frames(1);
    EXPECT_EQ(gateStates(), std::vector<std::string>{"resting"});
    EXPECT_EQ(ParentalGate::current(), nullptr);
    // The miss was two frames ago: a minute after it, within a frame, the gate is back.
    advance(ParentalGate::kRestTime - 3 * twtest::kFrame);
    EXPECT_TRUE(ParentalGate::resting());
    advance(2 * twtest::kFrame);
    EXPECT_FALSE(ParentalGate::resting());
    ask();
    EXPECT_NE(ParentalGate::current(), nullptr);
    EXPECT_TRUE(events("open").empty());
}

// A child mashing the screen: random taps, several a second, on a thousand gates, each from
// its first answering frame until it closes. Each gate is measured on its own (the minute's
// rest after three misses is forgotten), so this is the odds of one gate.
TEST_F(ParentalGateTest, AThousandMashedGatesLetAtMostOneInAThousandThrough) {
    struct Masher {
        const char* what;
        bool keysOnly;  // the worst case: every tap lands on some key, one in a thousand by design
        int gates;
        int mostPasses;
    };
    Context::getCurrent().getRandom().seed(26);
    for (const Masher& m : {Masher{"taps anywhere", false, 1000, 1}, Masher{"taps on keys only", true, 10000, 15}}) {
        SCOPED_TRACE(m.what);
        std::mt19937 finger(7);
        int passes = 0, taps = 0;
        for (int gate = 0; gate < m.gates; ++gate) {
            ParentalGate::forgetMisses();
            ask();
            frames(int(ParentalGate::kDeafTime * 30));
            for (int t = 0; ParentalGate::current() && t < 500; ++t, ++taps) {
                if (m.keysOnly) {
                    tapNode("gateKey" + std::to_string(std::uniform_int_distribution<int>(0, 9)(finger)));
                } else {
                    tap(Vec2(float(std::uniform_real_distribution<double>(0, 960)(finger)),
                             float(std::uniform_real_distribution<double>(0, 640)(finger))));
                }
                frames(1);
            }
            ASSERT_EQ(ParentalGate::current(), nullptr) << "a mash never leaves a gate up for good";
        }
        for (auto& e : events("gate")) passes += e["state"] == "passed";
        EXPECT_EQ(int(events("open").size()), passes);
        std::printf("[ mash ] %s: %d of %d gates passed, %d taps\n", m.what, passes, m.gates, taps);
        EXPECT_LE(passes, m.mostPasses);
        clearTrace();
    }
}

TEST_F(ParentalGateTest, TheNumberIsWrittenOutAsAGrownUpReadsIt) {
    struct Case {
        int n;
        const char* words;
    };
    const Case cases[] = {
        {100, "one hundred"},
        {105, "one hundred and five"},
        {113, "one hundred and thirteen"},
        {340, "three hundred and forty"},
        {624, "six hundred and twenty-four"},
        {999, "nine hundred and ninety-nine"},
    };
    for (const Case& c : cases) EXPECT_EQ(ParentalGate::inWords(c.n), c.words);
}

TEST_F(ParentalGateTest, KeysAreBigSeparateAndOnTheScreen) {
    ask();
    std::vector<Rect> boxes;
    for (int d = 0; d < 10; ++d) {
        Rect box = twtest::worldBox(node("gateKey" + std::to_string(d)));
        EXPECT_GE(box.size.width, 80) << d;
        EXPECT_GE(box.size.height, 80) << d;
        EXPECT_TRUE(box.getMinX() >= 0 && box.getMaxX() <= 960 && box.getMinY() >= 0 && box.getMaxY() <= 640);
        for (const Rect& other : boxes) EXPECT_FALSE(box.intersectsRect(other)) << d;
        boxes.push_back(box);
    }
    const int n = ParentalGate::current()->number();
    EXPECT_GE(n, 100);
    EXPECT_LE(n, 999);
}

TEST_F(ParentalGateTest, ASecondAskWhileUpIsDroppedAndASceneChangeClosesIt) {
    ask("https://example.org/one");
    ASSERT_TRUE(Context::getCurrent().getUrlOpener().open("https://example.org/two"));
    frames(1);
    EXPECT_EQ(gateStates(), std::vector<std::string>{"shown"});
    EXPECT_EQ(events("url").size(), 2u) << "both asks are in the trace";

    Context::getCurrent().getDirector().replaceScene(Scene::create());
    frames(2);
    EXPECT_EQ(gateStates(), (std::vector<std::string>{"shown", "closed"}));
    EXPECT_TRUE(events("open").empty());
    EXPECT_EQ(ParentalGate::current(), nullptr);
}

TEST_F(ParentalGateTest, TurnedOffLinksOpenAtOnceAndDroppedLinksNeverShowIt) {
    EXPECT_FALSE(Context::getCurrent().getUrlOpener().open("file:///etc/passwd"));
    frames(1);
    EXPECT_TRUE(gateStates().empty());

    ParentalGate::install(false);
    ASSERT_TRUE(Context::getCurrent().getUrlOpener().open("market://details?id=com.example.app"));
    auto urls = events("url"), opens = events("open");
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0]["url"], "https://play.google.com/store/apps/details?id=com.example.app");
    EXPECT_DOUBLE_EQ(opens[0]["t"].get<double>(), urls.back()["t"].get<double>());
    EXPECT_TRUE(gateStates().empty());
}

} // namespace
