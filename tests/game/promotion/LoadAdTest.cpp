// The host bridge and the interstitial overlay's timing.
#include <gtest/gtest.h>

#include "engine/base/Context.h"
#include "engine/platform/HostBridge.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/ProgressTimer.h"
#include "game/promotion/Root.h"
#include "game/promotion/loadAd.h"
#include "game/services/GameServices.h"
#include "game/services/SettingsKeys.h"
#include "tests/support-game/GameSetUp.h"
#include "tests/support/GameTest.h"

using namespace tw;

namespace {

// Checks the ad overlay's timeline against the session clock and the way the device identifier is
// obtained from a replaceable host. The Ads fixture starts an overlay on a fresh scene, then the
// tests advance time and compare three traces of it: host calls in the event log, flags in the
// user defaults, and the "background" child. FakeHost stands in for the platform in the identifier
// test, where it must be set before the game services first hand out their root.
class FakeHost : public Host {
public:
    explicit FakeHost(bool withId) : withId_(withId) {}
    bool hasStaticMethod(const std::string&, const std::string& m, const std::string& sig) override {
        // Without an identifier the method is reported as absent, whatever the signature; any
        // other method exists if it takes one int and returns nothing.
        if (m == "getUniqueID") return withId_ && sig == "()Ljava/lang/String;";
        return sig == "(I)V";
    }
    std::string callStaticStringMethod(const std::string&, const std::string& m) override {
        if (m == "getUniqueID") ++idCalls;
        return "device-42";
    }
    void callStaticVoidMethod(const std::string&, const std::string&, int) override {}
    int idCalls = 0;

private:
    bool withId_;
};

// Being both the layer and the loader, it can pass itself to loadInterAd as the parent.
class AdLayer : public Layer, public loadAd {
public:
    static AdLayer* create() { return createAndInit<AdLayer>(); }
};

class Ads : public twtest::GameTest {
protected:
    AdLayer* start() {
        Scene* s = Scene::create();
        AdLayer* l = AdLayer::create();
        s->addChild(l);
        run(s);
        // Cleared after the scene runs and before the overlay starts, so hostCall and count see
        // this overlay's events alone, even when a test calls start repeatedly.
        clearTrace();
        l->loadInterAd(l, nullptr);
        return l;
    }
    // Session time of the first host call of `method` with `arg`, or -1.
    double hostCall(const std::string& method, int arg) {
        for (auto& e : events("host"))
            if (e["method"] == method && e.contains("arg") && e["arg"] == arg) return e["t"].get<double>();
        return -1;
    }
    // A key that was never written reads as false too.
    bool flag(const char* k) { return Context::getCurrent().getUserDefault().getBoolForKey(k, false); }
};

TEST_F(Ads, OverlayTimelineWithTheDefaults) {
    double t0 = now();
    AdLayer* l = start();
    EXPECT_NEAR(hostCall("loadAd", 2), t0, 1e-6);
    EXPECT_TRUE(flag(keys::kIsOnLoading));
    EXPECT_FALSE(flag(keys::kBigBannerLoad));
    ASSERT_NE(l->getChildByName("background"), nullptr);
    // One frame past 1.0 s, so the bar has had time to move; the next step is a frame shorter and
    // lands on 2.0 s in total.
    advance(1.0 + twtest::kFrame);
    EXPECT_GT(l->progressBar->getPercentage(), 0.0f);  // filling from 1.0 s
    advance(1.0 - twtest::kFrame);
    EXPECT_NEAR(l->progressBar->getPercentage(), 100.0f, 0.01f);
    EXPECT_FALSE(flag(keys::kIsOnLoading));
    // Calls fall on frames, hence a tolerance of one frame.
    EXPECT_NEAR(hostCall("showAd", 2), t0 + 2.0, twtest::kFrame + 1e-6);
    EXPECT_NE(l->getChildByName("background"), nullptr);
    advance(0.2);
    EXPECT_EQ(l->getChildByName("background"), nullptr);
    EXPECT_TRUE(flag(keys::kBigBannerLoad));
}

TEST_F(Ads, ShowZeroMovesTheInterstitialToOneSecondAndLoadAlwaysHoldsOne) {
    Context::getCurrent().getUserDefault().setIntegerForKey(keys::kShow, 0);
    // The 7 is there to be overwritten: starting the overlay stores 1.
    Context::getCurrent().getUserDefault().setIntegerForKey(keys::kLoad, 7);
    double t0 = now();
    start();
    EXPECT_EQ(Context::getCurrent().getUserDefault().getIntegerForKey(keys::kLoad, 0), 1);
    advance(1.0);
    EXPECT_NEAR(hostCall("showAd", 2), t0 + 1.0, twtest::kFrame + 1e-6);
}

// An unknown value would leave the overlay up for good: it runs the default case instead.
TEST_F(Ads, UnknownUseCaseRunsTheDefaultFlow) {
    // Below, above and negative.
    for (int useCase : {0, 3, -1}) {
        SCOPED_TRACE(useCase);
        Context::getCurrent().getUserDefault().setIntegerForKey(keys::kUseCase, useCase);
        // Taken anew each turn, because the expected times are relative to this overlay's start.
        double t0 = now();
        AdLayer* l = start();
        advance(2.2 + twtest::kFrame);
        EXPECT_EQ(l->getChildByName("background"), nullptr);
        EXPECT_FALSE(flag(keys::kIsOnLoading));
        EXPECT_TRUE(flag(keys::kBigBannerLoad));
        EXPECT_NEAR(hostCall("showAd", 2), t0 + 2.0, twtest::kFrame + 1e-6);
        EXPECT_EQ(count("log", "text", "useCase " + std::to_string(useCase) + " unknown: running case 2"), 1);
        Context::getCurrent().getDirector().reset();
    }
}

TEST_F(Ads, DeviceIdentifierAskedOnceAndDefaultWithoutIt) {
    auto host = std::make_shared<FakeHost>(true);
    Context::getCurrent().getHostBridge().setHost(host);
    EXPECT_EQ(GameServices::getCurrent().getRoot().uniqueId, "device-42");
    GameServices::getCurrent().getRoot().showAds(1);
    EXPECT_EQ(&GameServices::getCurrent().getRoot(), &GameServices::getCurrent().getRoot());
    // Neither showAds nor fetching the root again asks the host a second time.
    EXPECT_EQ(host->idCalls, 1);

    twtest::freshGameServices(Context::getCurrent());  // the next launch asks again
    // This host would still answer "device-42" if called, so the default shows that a method
    // reported absent is not used.
    Context::getCurrent().getHostBridge().setHost(std::make_shared<FakeHost>(false));
    EXPECT_EQ(GameServices::getCurrent().getRoot().uniqueId, "1234567890");
    // The desktop host has no identifier either.
    twtest::freshGameServices(Context::getCurrent());  // the next launch asks again
    Context::getCurrent().getHostBridge().setHost(std::make_shared<DesktopHost>());
    EXPECT_EQ(GameServices::getCurrent().getRoot().uniqueId, "1234567890");
}

} // namespace
