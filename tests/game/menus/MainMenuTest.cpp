#include "game/menus/MainMenu.h"

#include <string>

#include "engine/base/Context.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "game/services/DeploymentSettings.h"
#include "game/services/GameServices.h"
#include "game/services/SettingsKeys.h"
#include "tests/game/menus/MenuTestSupport.h"

using namespace tw;
using twtest::kFrame;

namespace {

UserDefault* store() { return &Context::getCurrent().getUserDefault(); }

class MainMenuTest : public twtest::GameTest {
protected:
    void TearDown() override {
        GameServices::getCurrent().getDeploymentSettings().reset();
        GameTest::TearDown();
    }

    // The menu as the splash hands over to it; `bannerDealtWith` is a later run.
    void open(bool bannerDealtWith) {
        if (bannerDealtWith) store()->setBoolForKey(keys::kCookiesShow, true);
        openAgain();
    }
    void openAgain() {
        Scene* scene = MainMenu::createScene();
        menu = dynamic_cast<MainMenu*>(scene->getChildren().front());
        run(scene);
        advance(3.0);  // the intro is over and the title answers taps
        clearTrace();
    }
    Vec2 centre(const std::string& path) {
        Node* n = node(path);
        EXPECT_NE(n, nullptr) << path;
        if (!n) return Vec2();
        Rect box = twtest::worldBox(n);
        return Vec2(box.getMidX(), box.getMidY());
    }
    // Advance to a moment given on the test's clock.
    void at(double t) { advance(t - now()); }
    bool buttonsOpen() const { return menu->privacyEnabled && menu->moreFunEnabled && menu->playEnabled && !menu->isBusy; }

    twtest::StubApp app;
    MainMenu* menu = nullptr;
};

TEST_F(MainMenuTest, FirstStartShowsTheCookieBannerAndOnlyPlayAnswers) {
    open(false);
    ASSERT_NE(node("cookiesBg"), nullptr);
    ASSERT_NE(node("cookiesOkBtn"), nullptr);
    EXPECT_TRUE(node("cookiesBg")->isVisible());
    EXPECT_TRUE(node("cookiesOkBtn")->isVisible());

    // Where a finger means the button and not the banner over it.
    tap(twtest::pointOnlyOn(node("privacybtn"), {node("cookiesBg"), node("soundItem")}));
    tap(centre("moreFun"));
    EXPECT_TRUE(events("webview").empty());
    EXPECT_EQ(node("moreAppsLayer"), nullptr);
    EXPECT_FALSE(menu->isBusy);

    tap(centre("playBtn"));
    EXPECT_EQ(count("timeline", "anim", "outGoing"), 1);
    EXPECT_FALSE(store()->getBoolForKey(keys::kFirstLoad, true));
}

// Privacy and more fun wake up one second after OK, and the banner is gone for good.
struct OkCase {
    const char* button;
    const char* opens;  // the menu's child that the button brings up
};

class MainMenuOkTest : public MainMenuTest, public ::testing::WithParamInterface<OkCase> {};

TEST_P(MainMenuOkTest, ButtonsWakeOneSecondAfterOkAndTheBannerNeverReturns) {
    open(false);
    Vec2 ok = twtest::pointOnlyOn(node("cookiesOkBtn"), {node("cookiesBg")});
    Vec2 button = twtest::pointOnlyOn(node(GetParam().button), {node("cookiesBg"), node("cookiesOkBtn"), node("soundItem")});
    double t0 = now();
    tap(ok);
    EXPECT_FALSE(node("cookiesBg")->isVisible());
    EXPECT_FALSE(node("cookiesOkBtn")->isVisible());
    EXPECT_TRUE(store()->getBoolForKey(keys::kCookiesShow, false));
    EXPECT_TRUE(events("webview").empty()) << "OK alone must not open the notice";

    at(t0 + 1.0 - 3 * kFrame);
    tap(button);  // in the frame that ends two frames before the buttons wake
    EXPECT_EQ(menu->getChildByName(GetParam().opens), nullptr) << "too early";
    at(t0 + 1.0 + kFrame);
    tap(button);
    EXPECT_NE(menu->getChildByName(GetParam().opens), nullptr);

    restartStore();
    openAgain();
    EXPECT_EQ(node("cookiesBg"), nullptr);
    EXPECT_EQ(node("cookiesOkBtn"), nullptr);
    EXPECT_TRUE(buttonsOpen());
}

INSTANTIATE_TEST_SUITE_P(Buttons, MainMenuOkTest,
                         ::testing::Values(OkCase{"privacybtn", "privacyNotice"}, OkCase{"moreFun", "moreAppsLayer"}),
                         [](const auto& test) { return std::string(test.param.button); });

// The notice opens from the banner on a first start and from the privacy button later.
struct NoticeCase {
    const char* name;
    bool firstStart;
};

class MainMenuNoticeTest : public MainMenuTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(MainMenuNoticeTest, NoticeShowsThePageAndClosingHandsTheButtonsBackWithinTwoSeconds) {
    GameServices::getCurrent().getDeploymentSettings().setPrivacyHost("privacy.example.test");
    if (!GetParam().firstStart) store()->setBoolForKey(keys::kPrivacyLoad, true);  // closed in an earlier run
    open(!GetParam().firstStart);
    if (GetParam().firstStart)
        tap(twtest::pointOnlyOn(node("cookiesBg"), {node("cookiesOkBtn"), node("privacybtn"), node("soundItem")}));
    else
        tap(centre("privacybtn"));

    auto pages = events("webview");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]["url"], "https://privacy.example.test/privacy-mobile.html");
    EXPECT_TRUE(played("sounds/selection.mp3"));
    EXPECT_TRUE(menu->isBusy);
    EXPECT_FALSE(store()->getBoolForKey(keys::kTouchState, true));
    // The banner path leaves the key alone; the button clears it so the page loads.
    EXPECT_EQ(count("setting", "key", keys::kPrivacyLoad), GetParam().firstStart ? 0 : 1);
    EXPECT_FALSE(store()->getBoolForKey(keys::kPrivacyLoad, false));

    // While busy the menu neither claims a touch nor moves its trail.
    Vec2 trailBefore = menu->touchTrail->getPosition();
    Touch finger(7, centre("rateusbtn"));
    EXPECT_FALSE(menu->onTouchBegan(&finger, nullptr));
    EXPECT_EQ(menu->touchTrail->getPosition(), trailBefore);
    tap(centre("rateusbtn"));
    EXPECT_EQ(count("timeline", "anim", "rateusShow"), 0);

    // Anywhere but the cross leaves the notice up.
    tap(Vec2(480, 320));
    EXPECT_TRUE(node("backPanel")->isVisible());

    advance(0.7);  // close between two polls
    tapNode("crossButton");
    EXPECT_TRUE(store()->getBoolForKey(keys::kPrivacyLoad, false));
    EXPECT_EQ(node("webView"), nullptr);
    EXPECT_FALSE(node("backPanel")->isVisible());
    advance(2.0 + kFrame);
    EXPECT_TRUE(buttonsOpen());
    EXPECT_TRUE(store()->getBoolForKey(keys::kTouchState, false));
}

INSTANTIATE_TEST_SUITE_P(Entry, MainMenuNoticeTest,
                         ::testing::Values(NoticeCase{"Banner", true}, NoticeCase{"PrivacyButton", false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(MainMenuTest, MoreFunOpensTheMoreAppsScreenAndClosingHandsTheButtonsBack) {
    open(true);
    store()->setBoolForKey(keys::kMoreAppClick, true);  // left over from an earlier visit
    tap(centre("moreFun"));
    ASSERT_NE(node("moreAppsLayer"), nullptr);
    EXPECT_FALSE(store()->getBoolForKey(keys::kMoreAppClick, true));
    EXPECT_TRUE(menu->isBusy);
    EXPECT_FALSE(menu->privacyEnabled || menu->moreFunEnabled || menu->playEnabled);

    advance(3.1);  // a poll or two go by
    EXPECT_TRUE(menu->isBusy);
    tapNode("moreAppsLayer/rootNode/crossbtn");
    advance(2.0 + kFrame);
    EXPECT_TRUE(buttonsOpen());
    EXPECT_TRUE(store()->getBoolForKey(keys::kTouchState, false));
}

// Play ends all input and hands over to the selection 1.5 s later, banner or not.
class MainMenuPlayTest : public MainMenuTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MainMenuPlayTest, PlayTakesNoFurtherTapAndTheSelectionFollowsAfterOneAndAHalfSeconds) {
    open(GetParam());
    double t0 = now();
    tap(centre("playBtn"));
    EXPECT_EQ(count("effect", "file", "sounds/selection.mp3"), 1);
    EXPECT_EQ(count("timeline", "anim", "outGoing"), 1);

    // Neither the menu nor its sound button hears anything now.
    for (const char* path : {"rateusbtn", "title", "soundItem", "moreFun"}) tap(centre(path));
    EXPECT_EQ(count("timeline", "anim", "rateusShow"), 0);
    EXPECT_FALSE(played("welcome.mp3"));
    EXPECT_EQ(count("setting", "key", keys::kSoundState), 0);
    EXPECT_EQ(node("moreAppsLayer"), nullptr);

    at(t0 + 1.5 - 2 * kFrame);
    EXPECT_FALSE(Context::getCurrent().getDirector().isInTransition());
    at(t0 + 1.5 + kFrame);
    EXPECT_TRUE(Context::getCurrent().getDirector().isInTransition());
    EXPECT_EQ(count("effect", "file", "sounds/selection.mp3"), 2);

    // The scene is announced when its 0.5 s fade is over.
    at(t0 + 2.0 - 2 * kFrame);
    EXPECT_EQ(count("scene", "name", "GamePlaySceneSelection"), 0);
    at(t0 + 2.0 + kFrame);
    EXPECT_EQ(count("scene", "name", "GamePlaySceneSelection"), 1);
}

INSTANTIATE_TEST_SUITE_P(Banner, MainMenuPlayTest, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "BannerDealtWith" : "BannerUp"; });

TEST_F(MainMenuTest, TitleGreetsOnceForTwoTapsWithinTwoSeconds) {
    open(true);
    double t0 = now();
    tap(centre("title"));
    at(t0 + 1.0);
    tap(centre("title"));
    at(t0 + 2.0 - 3 * kFrame);
    tap(centre("title"));
    EXPECT_EQ(count("effect", "file", "welcome.mp3"), 1);
    EXPECT_EQ(count("timeline", "anim", "touchani"), 1);
    at(t0 + 2.0 + kFrame);
    tap(centre("title"));
    EXPECT_EQ(count("effect", "file", "welcome.mp3"), 2);
}

// Either answer takes the popup away for 0.5 s; only "yes" opens the store.
struct AnswerCase {
    const char* button;
    bool opensStore;
};

class MainMenuRateUsTest : public MainMenuTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(MainMenuRateUsTest, AnswerClosesThePopup) {
    open(true);
    double t0 = now();
    tap(centre("rateusbtn"));
    EXPECT_EQ(count("timeline", "anim", "rateusShow"), 1);
    EXPECT_TRUE(menu->isBusy);
    at(t0 + 0.5 - 2 * kFrame);
    EXPECT_FALSE(menu->rateYesEnabled || menu->rateNoEnabled);
    at(t0 + 0.5 + kFrame);
    EXPECT_TRUE(menu->rateYesEnabled && menu->rateNoEnabled);
    EXPECT_FALSE(menu->isBusy);
    advance(0.5);  // the popup has arrived

    std::string path = std::string("rateUsNode/") + GetParam().button;
    double t1 = now();
    tap(twtest::pointOnlyOn(node(path), {node("playBtn"), node("moreFun"), node("title"), node("privacybtn")}));
    auto urls = events("url");
    if (GetParam().opensStore) {
        ASSERT_EQ(urls.size(), 1u);
        // A desktop has no store app: the game's own page from deploy.json.
        EXPECT_EQ(urls[0]["url"], "https://www.tailwaggers.org");
    } else {
        EXPECT_TRUE(urls.empty());
    }
    EXPECT_EQ(count("timeline", "anim", "rateusout"), 1);
    at(t1 + 0.5 - 2 * kFrame);
    EXPECT_TRUE(menu->isBusy);
    at(t1 + 0.5 + kFrame);
    EXPECT_FALSE(menu->isBusy);
    EXPECT_FALSE(GetParam().opensStore ? menu->rateYesEnabled : menu->rateNoEnabled);
}

INSTANTIATE_TEST_SUITE_P(Answers, MainMenuRateUsTest,
                         ::testing::Values(AnswerCase{"yes", true}, AnswerCase{"no", false}),
                         [](const auto& test) { return std::string(test.param.button); });

// The card takes every touch while it is up: the heart beside it, the play button and the
// gift under or beside it, its stars and its blank middle do nothing; only an answer acts.
TEST_F(MainMenuTest, RateUsCardTakesEveryTouchUntilItIsAnswered) {
    open(true);
    tap(centre("rateusbtn"));
    advance(1.0);
    clearTrace();
    for (Vec2 p : {centre("rateusbtn"), centre("playBtn"), centre("moreFun"), centre("soundItem"), Vec2(480, 320)})
        tap(p);
    advance(2.0);
    EXPECT_EQ(count("timeline", "anim", "rateusShow"), 0);
    EXPECT_EQ(count("timeline", "anim", "outGoing"), 0);
    EXPECT_EQ(count("setting", "key", keys::kMoreAppClick), 0);
    EXPECT_EQ(count("setting", "key", keys::kSoundState), 0);
    EXPECT_TRUE(menu->rateYesEnabled && menu->rateNoEnabled);

    tapNode("rateUsNode/no");
    EXPECT_EQ(count("timeline", "anim", "rateusout"), 1);
    advance(0.5 + kFrame);
    tap(centre("playBtn"));
    EXPECT_EQ(count("timeline", "anim", "outGoing"), 1);
}

// With the popup up, a finger on an answer must not also land on a menu button.
TEST_F(MainMenuTest, RateUsAnswersLieClearOfTheMenuButtons) {
    open(true);
    tap(centre("rateusbtn"));
    advance(1.0);
    for (const char* answer : {"rateUsNode/yes", "rateUsNode/no"})
        for (const char* button : {"playBtn", "moreFun", "title", "privacybtn", "rateusbtn"})
            EXPECT_FALSE(twtest::overlaps(twtest::worldBox(node(answer)), twtest::worldBox(node(button))))
                << answer << " lies over " << button;
}

// The sound button is an engine menu: the busy flag does not stop it, the gate does.
struct SoundCase {
    bool busy;
    bool gate;
};

class MainMenuSoundTest : public MainMenuTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(MainMenuSoundTest, SoundButtonFollowsTheGateNotTheBusyFlag) {
    open(true);
    menu->isBusy = GetParam().busy;
    store()->setBoolForKey(keys::kTouchState, GetParam().gate);
    tap(centre("soundItem"));
    EXPECT_EQ(store()->getBoolForKey(keys::kSoundState, true), !GetParam().gate);
}

INSTANTIATE_TEST_SUITE_P(States, MainMenuSoundTest,
                         ::testing::Values(SoundCase{false, true}, SoundCase{true, true}, SoundCase{false, false},
                                           SoundCase{true, false}),
                         [](const auto& test) {
                             return std::string(test.param.busy ? "Busy" : "Idle") + (test.param.gate ? "GateOpen" : "GateShut");
                         });

TEST_F(MainMenuTest, EnteringStartsTheMusicAndTheIntro) {
    store()->setBoolForKey(keys::kCookiesShow, true);
    Scene* scene = MainMenu::createScene();
    run(scene);
    EXPECT_EQ(count("music", "file", "bg.mp3"), 1);
    EXPECT_NE(node("soundItem"), nullptr);
    EXPECT_NE(node("exitLayer"), nullptr);
    advance(0.5 + kFrame);
    EXPECT_TRUE(played("sounds/welcome.mp3"));
    EXPECT_EQ(count("timeline", "anim", "inComing"), 0);
    advance(0.4);
    EXPECT_EQ(count("timeline", "anim", "inComing"), 3);
    EXPECT_EQ(count("timeline", "anim", "BirdAni"), 1);
    auto* m = dynamic_cast<MainMenu*>(scene->getChildren().front());
    EXPECT_FALSE(m->titleTapReady);
    advance(2.0);
    EXPECT_TRUE(m->titleTapReady);
    EXPECT_EQ(count("timeline", "anim", "ani"), 3);
}

} // namespace

namespace {

// The grown-ups' button: big enough, on the screen, and at least 8 points from every control
// a child uses, with the cookie banner up and without it; a tap on it asks the gate.
TEST_F(MainMenuTest, TheParentsButtonIsClearOfEveryChildsControlAndAsksTheGate) {
    for (bool bannerDealtWith : {false, true}) {
        SCOPED_TRACE(bannerDealtWith ? "banner dealt with" : "first start");
        open(bannerDealtWith);
        Rect mine = twtest::worldBox(node("parentsButton"));
        EXPECT_GE(mine.size.width, 80);
        EXPECT_GE(mine.size.height, 80);
        EXPECT_TRUE(mine.getMinX() >= 0 && mine.getMaxX() <= 960 && mine.getMinY() >= 0 && mine.getMaxY() <= 640);
        for (const char* other : {"playBtn", "moreFun", "title", "privacybtn", "rateusbtn", "soundItem",
                                  "cookiesBg", "cookiesOkBtn"}) {
            Node* n = node(other);
            if (!n || !n->isVisible()) continue;
            Rect box = twtest::worldBox(n);
            float gapX = std::max(box.getMinX() - mine.getMaxX(), mine.getMinX() - box.getMaxX());
            float gapY = std::max(box.getMinY() - mine.getMaxY(), mine.getMinY() - box.getMaxY());
            EXPECT_GE(std::max(gapX, gapY), 8) << other;
        }
        tap(centre("parentsButton"));
        frames(1);
        ASSERT_EQ(events("gate").size(), 1u);
        EXPECT_EQ(events("gate")[0]["for"], "parents");
        Context::getCurrent().getDirector().reset();
    }
}

} // namespace
