// Draw order by global z-order and its inheritance, and points converted into a node that
// has collapsed to scale 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Context.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/GameTest.h"

using namespace tw;

namespace {

using SceneGraph = twtest::GameTest;

// A sprite told apart in the draw list by its red channel.
Sprite* tagged(uint8_t red) {
    auto* s = Sprite::create("black.png");
    s->setColor(Color3B{red, 0, 0});
    return s;
}

std::vector<int> drawnReds() {
    DrawList list;
    Context::getCurrent().getDirector().buildDrawList(list);
    std::vector<int> out;
    for (auto& q : list.quads()) out.push_back(q.v[0].color.r);
    return out;
}

// The shape of an activity on entry: the banner layer's picture has global z 3 and the
// loading overlay, added later with a higher local z, has none of its own.
TEST_F(SceneGraph, GlobalZOrderIsInheritedUnlessANodeSetsItsOwn) {
    Scene* scene = Scene::create();
    auto* activity = Layer::create();
    scene->addChild(activity);
    activity->addChild(tagged(10), 0);        // the scene itself
    auto* banner = Layer::create();
    activity->addChild(banner, 31);
    auto* picture = tagged(20);
    picture->setGlobalZOrder(3);
    banner->addChild(picture);
    auto* bannerKid = tagged(21);             // inherits 3 from the picture
    picture->addChild(bannerKid);
    auto* overlay = tagged(30);               // inherits 0 from the activity
    activity->addChild(overlay, 33);
    auto* bar = tagged(31);
    overlay->addChild(bar, 5);
    auto* dialogLayer = Layer::create();
    dialogLayer->setGlobalZOrder(10);
    activity->addChild(dialogLayer, 30);
    auto* dialog = tagged(40);                // inherits 10 from its layer
    dialogLayer->addChild(dialog);
    run(scene);

    // Global z first (0: scene, overlay; 3: banner; 10: dialog), tree order within one z.
    EXPECT_EQ(drawnReds(), (std::vector<int>{10, 30, 31, 20, 21, 40}));

    // The overlay's own global z lifts it and its children above the banner.
    overlay->setGlobalZOrder(4);
    EXPECT_EQ(drawnReds(), (std::vector<int>{10, 20, 21, 30, 31, 40}));

    // A child's own global z wins over the one it would inherit, lower or higher.
    dialog->setGlobalZOrder(2);
    EXPECT_EQ(drawnReds(), (std::vector<int>{10, 40, 20, 21, 30, 31}));
}

TEST_F(SceneGraph, NothingInsideANodeAtScaleZeroCanBeHit) {
    Scene* scene = Scene::create();
    auto* panel = Node::create();
    panel->setPosition(480, 320);
    scene->addChild(panel);
    auto* button = tagged(50);  // 960 x 24, centred on the panel's origin
    panel->addChild(button);
    run(scene);

    const Vec2 onButton(480.2f, 320.2f);
    EXPECT_TRUE(button->getBoundingBox().containsPoint(panel->convertToNodeSpace(onButton)));
    for (auto [sx, sy] : {std::pair{0.0f, 0.0f}, std::pair{0.0f, 1.0f}, std::pair{1.0f, 0.0f}}) {
        SCOPED_TRACE(std::to_string(sx) + " x " + std::to_string(sy));
        panel->setScale(sx, sy);
        EXPECT_FALSE(button->getBoundingBox().containsPoint(panel->convertToNodeSpace(onButton)));
    }
    panel->setScale(0.5f);  // popping in: a scaled panel converts as usual again
    EXPECT_TRUE(button->getBoundingBox().containsPoint(panel->convertToNodeSpace(onButton)));
}

} // namespace
