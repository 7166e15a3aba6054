// A room the game has never heard of, made of one registry row and a fixture table on the
// steps fixture's scene file: the selection offers it, it plays through to its popup, and
// the popup's next button leads where the row says. Nothing else in the game names it.
#include <string>
#include <vector>

#include "engine/base/Context.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/session/ScriptSession.h"
#include "game/activities/ActivityScene.h"
#include "game/activities/GamePlaySceneSelection.h"
#include "game/activities/Rooms.h"
#include "game/app/SceneFactory.h"
#include "game/services/LevelUp.h"
#include "tests/support/GameTest.h"

using namespace tw;
using namespace steps;
using twtest::kFrame;

namespace {

constexpr const char* kKennelFile = TW_TEST_FIXTURES "/scenes/steps.csb";

const ActivityConfig& kennelConfig() {
    static const ActivityConfig cfg = [] {
        ActivityConfig c = *rooms::named("eating")->config;  // a physics room, home to the selection
        c.sceneFile = kKennelFile;
        c.startSound = nullptr;
        c.bannerClosedIntro = false;
        c.idleLoop = false;
        c.girlNode = c.girlFile = nullptr;
        c.cast = {};
        return c;
    }();
    return cfg;
}

// Tap the selector, carry the cup to the bowl: one round, then the popup.
const RoomTable& kennelTable() {
    static const RoomTable table = {
        .voiceFolder = "sounds/tool/speaking/",
        .setUp = {zOrder("bowl", 1)},
        .steps = {{.slot = 0, .kind = Kind::Tap, .touched = "select1", .start = {stopActions("select1")},
                   .script = {wait(0.5f), enable(1)}},
                  {.slot = 1, .kind = Kind::Drag, .touched = "cup", .target = "bowl", .home = {300, 150},
                   .script = {wait(0.4f), celebrate(), wait(1), endRound()}}},
    };
    return table;
}

const rooms::Room kKennel{.name = "kennel",
                          .sceneNumber = 5,
                          .create = ActivityScene::createScene,
                          .config = &kennelConfig(),
                          .table = &kennelTable(),
                          .next = "spa",
                          .button = {.node = "kennel", .picture = "next.png", .at = {760, 150}},
                          .levelComplete = 5};

class RoomRegistry : public twtest::GameTest {
protected:
    Node* running() const { return Context::getCurrent().getDirector().getRunningScene()->getChildren().front(); }
    Vec2 centre(const char* path) const { return ScriptSession::nodeCentre(node(path)); }
    std::string lastScene() const { return events("scene").back()["name"].get<std::string>(); }
};

TEST_F(RoomRegistry, AFifthRoomIsOneRowAndATable) {
    rooms::Registration kennel(kKennel);
    run(scenes::selection());
    closeBanner();
    advance(4.0 + kFrame - now());  // the poll lets touches in; the choices opened long ago
    auto* selection = dynamic_cast<GamePlaySceneSelection*>(running());
    ASSERT_NE(selection, nullptr);
    ASSERT_EQ(selection->choiceNode.size(), 5u) << "the four rooms and the kennel";

    tapNode("kennel");
    advance(1.0);
    ASSERT_EQ(lastScene(), "ActivityScene");
    auto* room = dynamic_cast<ActivityScene*>(running());
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(&room->room(), &kKennel);

    const double entered = now() - 1.0 + kFrame;
    closeBanner(entered);
    advance(entered + 4.0 + kFrame - now());
    ASSERT_TRUE(room->machine.enabled(Set::Tool, 0)) << "the frame's intro offers the first step";
    tapNode("select1");
    advance(0.5 + 2 * kFrame);
    ASSERT_TRUE(room->machine.enabled(Set::Tool, 1));
    down(centre("cup"));
    move(Vec2(425, 150));
    up(Vec2(425, 150));
    EXPECT_FALSE(room->machine.enabled(Set::Tool, 1)) << "dropped on the bowl";
    EXPECT_EQ(room->levelUp, nullptr);

    advance(1.4 + 2 * kFrame);
    auto* popup = dynamic_cast<LevelUp*>(room->levelUp);
    ASSERT_NE(popup, nullptr) << "one round, then the popup";
    EXPECT_EQ(popup->sceneNumber, 5);
    EXPECT_TRUE(played("sounds/congratulation.mp3"));
    EXPECT_EQ(room->nextBtn->getScaleX(), 0.0f);

    // Next leads to the room the row names next.
    advance(LevelUp::kButtonsReady + kFrame);
    tapNode("next_btn");
    advance(1.0);
    EXPECT_EQ(lastScene(), "GamePlaySceneSpa");
}

TEST_F(RoomRegistry, ARoomGoneFromTheRegistryIsNoLongerOffered) {
    {
        rooms::Registration kennel(kKennel);
        EXPECT_EQ(rooms::numbered(5), &kKennel);
        EXPECT_EQ(rooms::completing(5), &kKennel);
    }
    EXPECT_EQ(rooms::named("kennel"), nullptr);
    EXPECT_EQ(rooms::numbered(5), nullptr);
    run(scenes::selection());
    auto* selection = dynamic_cast<GamePlaySceneSelection*>(running());
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->choiceNode.size(), 4u);
    EXPECT_EQ(node("kennel"), nullptr);
}

} // namespace
