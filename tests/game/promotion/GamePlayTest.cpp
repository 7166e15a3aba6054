#include "game/promotion/GamePlay.h"

#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "tests/support/GameTest.h"

using namespace tw;
using twtest::kFrame;

namespace {

bool stored(const char* key) { return UserDefault::getInstance()->getBoolForKey(key, false); }

class GamePlayTest : public twtest::GameTest {};

TEST_F(GamePlayTest, CloseTellsTheOpenerAndHandsTouchesBackHalfASecondLater) {
    UserDefault::getInstance()->setBoolForKey("touchState", false);
    Scene* scene = Scene::create();
    auto* opener = Layer::create();
    scene->addChild(opener);
    opener->addChild(GamePlay::scene(1, 2), 31);
    run(scene);
    EXPECT_TRUE(stored("hidetestbaanner"));
    ASSERT_FALSE(events("host").empty());
    EXPECT_EQ(events("host")[0]["method"], "hideAd");
    advance(0.5);
    clearTrace();

    tap(Vec2(480, 320));  // the panel itself does nothing yet
    EXPECT_FALSE(stored("MoreAppClick"));

    double t0 = now();
    tapNode("rootNode/crossButton");
    EXPECT_TRUE(stored("MoreAppClick"));
    EXPECT_FALSE(stored("hidetestbaanner"));
    auto host = events("host");
    ASSERT_EQ(host.size(), 2u);
    EXPECT_EQ(host[0]["method"], "loadAd");
    EXPECT_EQ(host[1]["method"], "showAd");
    EXPECT_FALSE(node("rootNode")->isVisible());
    advance(t0 + 0.5 - 2 * kFrame - now());
    EXPECT_FALSE(stored("touchState"));
    advance(t0 + 0.5 + kFrame - now());
    EXPECT_TRUE(stored("touchState"));

    // Closed for good: the cross's old place is inert.
    clearTrace();
    tap(Vec2(835, 530));
    EXPECT_TRUE(events("host").empty());
}

} // namespace
