#pragma once
// Test utilities shared by the menu and promotion-screen tests.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/platform/Application.h"
#include "engine/scene/Node.h"
#include "tests/support/GameTest.h"

namespace twtest {

// Store and web links go through the application object, as on the phone.
class StubApp : public tw::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// A node's bounding box on the canvas.
inline tw::Rect worldBox(tw::Node* n) {
    tw::Rect box = n->getBoundingBox();
    tw::Node* parent = n->getParent();
    if (!parent) return box;
    tw::Vec2 a = parent->convertToWorldSpace(tw::Vec2(box.getMinX(), box.getMinY()));
    tw::Vec2 b = parent->convertToWorldSpace(tw::Vec2(box.getMaxX(), box.getMaxY()));
    return tw::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

inline bool overlaps(const tw::Rect& a, const tw::Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

// A point on `target` that lies on none of `others`: buttons that share a corner with a
// neighbour are tapped where a finger means only them. Fails the test if there is none.
inline tw::Vec2 pointOnlyOn(tw::Node* target, std::initializer_list<tw::Node*> others) {
    tw::Rect box = worldBox(target);
    constexpr int kSteps = 12;
    // Centre first, then a grid from the middle outwards.
    for (int ring = 0; ring <= kSteps / 2; ++ring)
        for (int i = -ring; i <= ring; ++i)
            for (int j = -ring; j <= ring; ++j) {
                tw::Vec2 p(box.getMidX() + box.size.width * i / (kSteps + 1.0f),
                           box.getMidY() + box.size.height * j / (kSteps + 1.0f));
                bool free = true;
                for (tw::Node* o : others)
                    if (o && worldBox(o).containsPoint(p)) free = false;
                if (free) return p;
            }
    ADD_FAILURE() << "no spot on " << target->getName() << " clear of its neighbours";
    return tw::Vec2(box.getMidX(), box.getMidY());
}

} // namespace twtest
