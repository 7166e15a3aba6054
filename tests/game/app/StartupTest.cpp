// Launch order, the per-run resets and the splash's hand-over.
#include <gtest/gtest.h>

#include "engine/base/Context.h"
#include "engine/scene/Director.h"
#include "engine/storage/UserDefault.h"
#include "game/app/AppDelegate.h"
#include "game/services/SettingsKeys.h"
#include "tests/support/GameTest.h"

using namespace tw;

namespace {

// Drives the app from its native entry point towards the main menu and checks what the store, the
// scene events and the director show on the way. nativeInit has to come before
// applicationDidFinishLaunching, because the launch is called on the application that currentApp()
// returns. The tests then move the clock by hand and stop one frame on either side of the moment
// the splash should end.
class Startup : public twtest::GameTest {
protected:
    void launch() {
        nativeInit();
        currentApp()->applicationDidFinishLaunching();
    }
    // The default is open, so this reads shut only when false is really stored.
    bool gate() { return Context::getCurrent().getUserDefault().getBoolForKey(keys::kTouchState, true); }
    // Gives the time of the first matching event, or -1 when there is none, which fails the
    // comparison with 4.0.
    double shownAt(const std::string& layer) {
        for (auto& e : events("scene"))
            if (e["name"] == layer) return e["t"].get<double>();
        return -1;
    }
};

TEST_F(Startup, StaleStateFromTheLastRunIsResetAndTheMenuComesAt3point5) {
    auto* s = &Context::getCurrent().getUserDefault();
    for (const char* k : {"downloadBigBanner", "downloadmoreapps", "dDone", "exitVisible", "downloadAdImageComplete",
                          "downloadExitImageComplete", "downloadThumbImageComplete", "status"})
        s->setBoolForKey(k, true);
    for (const char* k : {"rulesMetaResponce", "rulesExitMetaResponce", "exitImagePath", "adImagePath", "newImagePath"})
        s->setStringForKey(k, "http://old.example/value");
    s->setBoolForKey(keys::kLoadingImages, false);
    s->setBoolForKey(keys::kTouchState, false);
    restartStore();

    launch();
    // The default is the opposite of the expected value, so a key that is merely missing fails
    // too.
    for (const char* k : {"downloadBigBanner", "downloadmoreapps", "dDone", "exitVisible", "downloadAdImageComplete",
                          "downloadExitImageComplete", "downloadThumbImageComplete", "status"})
        EXPECT_FALSE(s->getBoolForKey(k, true)) << k;
    for (const char* k : {"rulesMetaResponce", "rulesExitMetaResponce", "exitImagePath", "adImagePath", "newImagePath"})
        EXPECT_EQ(s->getStringForKey(k), "NULL") << k;
    EXPECT_TRUE(s->getBoolForKey("laodingImages", false));
    EXPECT_EQ(count("scene", "name", "Splash"), 1);

    EXPECT_FALSE(gate());
    advance(3.5 - twtest::kFrame);
    EXPECT_FALSE(gate());
    EXPECT_FALSE(Context::getCurrent().getDirector().isInTransition());
    frames(1);
    EXPECT_TRUE(gate());
    EXPECT_TRUE(Context::getCurrent().getDirector().isInTransition());  // the menu is entered now
    advance(0.5);
    // The 3.5 s before the transition and the 0.5 s after its start make 4.0, give or take one
    // frame.
    EXPECT_NEAR(shownAt("MainMenu"), 4.0, twtest::kFrame + 1e-6);
}

TEST_F(Startup, BackgroundPausesTheSplash) {
    launch();
    advance(2.0);
    currentApp()->applicationDidEnterBackground();
    advance(10.0);  // the game's clock is stopped; nothing happens
    EXPECT_FALSE(Context::getCurrent().getDirector().isInTransition());
    currentApp()->applicationWillEnterForeground();
    // The 2.0 s before the pause and these 1.5 s make 3.5 s, so the 10 s in between must not
    // count.
    advance(1.5 - twtest::kFrame);
    EXPECT_FALSE(Context::getCurrent().getDirector().isInTransition());
    frames(1);
    EXPECT_TRUE(Context::getCurrent().getDirector().isInTransition());
}

TEST_F(Startup, SecondEntryPointCallReplacesTheApplication) {
    nativeInit();
    nativeInit();
    ASSERT_NE(currentApp(), nullptr);
    // The one that replaced the first is the one the game runs.
    currentApp()->applicationDidFinishLaunching();
    EXPECT_EQ(count("scene", "name", "Splash"), 1);
}

} // namespace
