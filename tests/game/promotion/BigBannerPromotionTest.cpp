/*
 * Opens the big banner over an empty layer, taps it and checks what it leaves behind: stored
 * flags, traced events and opened links. Stored flags, the link and the downloaded picture have to
 * be in place before open(), which builds the banner and lets its entry animation finish. The
 * trace is cleared once the banner is up, so later counts cover only the taps of the test itself.
 * Times are measured from just before a tap, which allows a delay to be checked to within a few
 * frames.
 */
#include "game/promotion/BigBannerPromotion.h"

#include <filesystem>
#include <string>

#include "engine/base/Context.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "engine/timeline/SceneReader.h"
#include "game/services/SettingsKeys.h"
#include "tests/game/menus/MenuTestSupport.h"

using namespace tw;
using twtest::kFrame;

namespace {

UserDefault* store() { return &Context::getCurrent().getUserDefault(); }
// A key that was never written reads as false here, so a false result alone does not show that
// something cleared it.
bool stored(const char* key) { return store()->getBoolForKey(key, false); }

class BigBannerTest : public twtest::GameTest {
protected:
    // An activity-like scene with the banner on top, as the scenes add it when entered.
    void open() {
        Scene* scene = Scene::create();
        auto* layer = Layer::create();
        scene->addChild(layer);
        banner = BigBannerPromotion::scene(1, 2);
        layer->addChild(banner, 31);
        run(scene);
        advance(1.0);  // "ShowAdd" has brought the cross in
    }
    // What the image cache leaves behind once the landscape picture is downloaded.
    void downloaded() {
        // copy_file throws when the target exists, so this can be called once per data directory.
        std::string file = dataDir() + "gameName1.png";
        std::filesystem::copy_file(repoAssets() + "/promotion/BigBanner/banner.png", file);
        store()->setStringForKey(keys::bannerLandscapePath(), file);
        store()->setBoolForKey(keys::kBannerDone, true);
    }

    twtest::StubApp app;
    BigBannerPromotion* banner = nullptr;
};

TEST_F(BigBannerTest, CrossClosesAtOnceAndHandsTouchesBackHalfASecondLater) {
    // Both flags start opposite to what is expected later, so the checks show that the banner
    // itself writes them.
    store()->setBoolForKey(keys::kBigBannerCross, true);  // from the previous scene's banner
    store()->setBoolForKey(keys::kTouchState, false);
    open();
    EXPECT_FALSE(stored(keys::kBigBannerCross));
    // The cross stays where the scene file draws it, clear of the scene's more-apps button.
    EXPECT_EQ(banner->crossButton->getPosition(), Vec2(885, 460));
    // While it is up the banner ad is away.
    auto built = events("host");
    // ASSERT rather than EXPECT, since the next lines index into the list.
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0]["method"], "hideAd");
    EXPECT_EQ(built[0]["arg"], 1);
    clearTrace();

    double t0 = now();
    tapNode("rootNode/cross");
    EXPECT_TRUE(stored(keys::kBigBannerCross));
    EXPECT_EQ(count("timeline", "anim", "Empty"), 1);
    auto host = events("host");
    ASSERT_EQ(host.size(), 2u);
    EXPECT_EQ(host[0]["method"], "loadAd");
    EXPECT_EQ(host[1]["method"], "showAd");
    EXPECT_FALSE(stored(keys::kTouchState));
    // The tap may have moved the clock, so the wait is worked out from t0. With t0 at 4.0 the flag
    // must still be false two frames before 4.5 and true one frame after it; the margin absorbs
    // the rounding to whole frames.
    advance(t0 + 0.5 - 2 * kFrame - now());
    EXPECT_FALSE(stored(keys::kTouchState));
    advance(t0 + 0.5 + kFrame - now());
    EXPECT_TRUE(stored(keys::kTouchState));
}

TEST_F(BigBannerTest, EveryTouchPlaysTheSelectionSound) {
    open();
    clearTrace();
    tap(Vec2(40, 600));         // on neither control
    tapNode("rootNode/white");  // the picture (nothing downloaded)
    tapNode("rootNode/cross");
    advance(1.0);
    tap(Vec2(480, 320));  // after the close
    // One sound for each of the four taps, including the one a second after the close: the banner
    // still hears touches then.
    EXPECT_EQ(count("effect", "file", "sounds/selection.mp3"), 4);
    EXPECT_TRUE(events("url").empty());
}

// The three middle fields set the scene up; opens is the expected outcome.
struct LinkCase {
    const char* name;
    bool downloaded;
    const char* link;
    bool exitOpen;
    bool opens;
};

class BigBannerLinkTest : public BigBannerTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(BigBannerLinkTest, PictureOpensThePromotedAppOnlyWhenEverythingIsThere) {
    const LinkCase& c = GetParam();
    if (c.downloaded) downloaded();
    store()->setStringForKey(keys::kBannerLink, c.link);
    store()->setBoolForKey(keys::kExitVisible, c.exitOpen);
    open();
    clearTrace();
    // bannerReady follows the picture alone. It is also true in the cases without a link or under
    // the exit dialog, where the tap still opens nothing.
    EXPECT_EQ(banner->bannerReady, c.downloaded);
    tapNode("rootNode/white");
    auto urls = events("url");
    if (c.opens) {
        ASSERT_EQ(urls.size(), 1u);
        EXPECT_EQ(urls[0]["url"], c.link);
    } else {
        EXPECT_TRUE(urls.empty());
    }
}

// Each case after the first spoils one condition of the first, so a failure points at that
// condition. The lambda turns the name into the test's suffix, so names have to be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, BigBannerLinkTest,
    ::testing::Values(LinkCase{"Ready", true, "https://play.example.test/app", false, true},
                      LinkCase{"NotDownloaded", false, "https://play.example.test/app", false, false},
                      LinkCase{"NoLink", true, "", false, false},
                      LinkCase{"UnderTheExitDialog", true, "https://play.example.test/app", true, false}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
