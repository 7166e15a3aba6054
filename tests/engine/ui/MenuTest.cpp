// The image menu item and its menu: which presses it claims, and when it activates.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/base/Context.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "tests/engine/timeline/SceneFilesTest.h"

using namespace tw;

namespace {

// A menu at (0, 0) inside a holder, with one item of img/box.png (40 x 20) at (200, 200):
// the item covers x 180..220, y 190..210. Behind it a catch-all listener counts the
// touches nobody swallowed.
class MenuTest : public twtest::SceneFilesTest {
protected:
    void SetUp() override {
        SceneFilesTest::SetUp();
        holder = Node::create();
        item = MenuItemImage::create("img/box.png", "img/lamp.png", [this](Ref* sender) {
            ++activations;
            lastSender = sender;
        });
        item->setPosition(200, 200);
        menu = Menu::create(item);
        menu->setPosition(0, 0);
        holder->addChild(menu);
        stage(holder);
        auto* catcher = EventListenerTouchOneByOne::create();
        catcher->onTouchBegan = [this](Touch*, Event*) {
            ++reachedBehind;
            return true;
        };
        Context::getCurrent().getDirector().getEventDispatcher()->addEventListenerWithFixedPriority(catcher, 1);
    }

    bool pressedLook() const { return item->getSelectedImage()->isVisible() && !item->getNormalImage()->isVisible(); }

public:  // the cases below reach them through a reference
    Node* holder = nullptr;
    Menu* menu = nullptr;
    MenuItemImage* item = nullptr;
    int activations = 0;
    int reachedBehind = 0;
    Ref* lastSender = nullptr;
};

TEST_F(MenuTest, ItemTakesTheNormalImagesSize) {
    EXPECT_EQ(item->getContentSize(), Size(40, 20));
    EXPECT_EQ(item->getBoundingBox(), Rect(180, 190, 40, 20));
    item->setImages("img/lamp.png", "");
    EXPECT_EQ(item->getContentSize(), Size(16, 16));
    EXPECT_EQ(item->getSelectedImage(), nullptr);
}

TEST_F(MenuTest, ClaimsOnlyPressesOnAnEnabledVisibleItem) {
    struct Case {
        const char* name;
        std::function<void(MenuTest&)> setup;
        Vec2 at;
        bool claimed;
    };
    const Case cases[] = {
        {"everything on", [](MenuTest&) {}, {200, 200}, true},
        {"item edge", [](MenuTest&) {}, {181, 191}, true},
        {"beside the item", [](MenuTest&) {}, {230, 200}, false},
        {"menu disabled", [](MenuTest& t) { t.menu->setEnabled(false); }, {200, 200}, false},
        {"menu hidden", [](MenuTest& t) { t.menu->setVisible(false); }, {200, 200}, false},
        {"item disabled", [](MenuTest& t) { t.item->setEnabled(false); }, {200, 200}, false},
        {"item hidden", [](MenuTest& t) { t.item->setVisible(false); }, {200, 200}, false},
        {"ancestor hidden", [](MenuTest& t) { t.holder->setVisible(false); }, {200, 200}, false},
        {"menu moved", [](MenuTest& t) { t.menu->setPosition(100, 0); }, {300, 200}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setup(*this);
        activations = reachedBehind = 0;
        tap(c.at);
        EXPECT_EQ(activations, c.claimed ? 1 : 0);
        EXPECT_EQ(reachedBehind, c.claimed ? 0 : 1);  // a claimed press is swallowed
        // Back to everything on for the next case.
        menu->setEnabled(true);
        menu->setVisible(true);
        menu->setPosition(0, 0);
        item->setEnabled(true);
        item->setVisible(true);
        holder->setVisible(true);
    }
}

TEST_F(MenuTest, ShowsTheSelectedImageWhilePressedAndActivatesOnReleaseInside) {
    down({200, 200});
    EXPECT_TRUE(pressedLook());
    EXPECT_EQ(activations, 0);
    up({205, 195});
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(lastSender, item);
    EXPECT_FALSE(pressedLook());

    // Releasing outside does nothing, straight away or after sliding off (which lets go
    // of the look at once).
    down({200, 200});
    up({300, 300});
    EXPECT_EQ(activations, 1);
    down({200, 200});
    move({300, 300});
    EXPECT_FALSE(pressedLook());
    up({300, 300});
    EXPECT_EQ(activations, 1);

    // Sliding back on before the release still counts.
    down({200, 200});
    move({300, 300});
    move({210, 200});
    EXPECT_TRUE(pressedLook());
    up({210, 200});
    EXPECT_EQ(activations, 2);
    EXPECT_EQ(reachedBehind, 0);
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
    RefPtr<Menu> keep(menu);
    item->setCallback([this](Ref*) { menu->removeFromParent(); });
    tap({200, 200});
    EXPECT_EQ(menu->getParent(), nullptr);
    tap({200, 200});  // its listener went with it
    EXPECT_EQ(reachedBehind, 1);
}

TEST_F(MenuTest, ListenerComesBackWhenTheMenuIsEnteredAgain) {
    Context::getCurrent().getDirector().getEventDispatcher()->removeAllEventListeners();
    RefPtr<Menu> keep(menu);
    menu->removeFromParent();
    holder->addChild(menu);
    tap({200, 200});
    EXPECT_EQ(activations, 1);
}

} // namespace
