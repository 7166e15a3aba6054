#include "game/services/NodeOps.h"

#include <memory>
#include <utility>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

using namespace tw;

Action* nodeops::after(Node* node, float delay, std::function<void()> fn, int tag) {
    auto* step = Sequence::create({DelayTime::create(delay), CallFunc::create(std::move(fn))});
    if (tag != -1) step->setTag(tag);
    node->runAction(step);
    return step;
}

Action* nodeops::every(Node* node, float interval, std::function<bool()> fn) {
    auto self = std::make_shared<Action*>(nullptr);
    auto* tick = CallFunc::create([node, self, fn = std::move(fn)] {
        // Stopped from its own callback: the action manager holds it until the step ends.
        if (fn() && *self) node->stopAction(*self);
    });
    Action* poll = RepeatForever::create(Sequence::create({DelayTime::create(interval), tick}));
    *self = poll;
    node->runAction(poll);
    return poll;
}

Node* nodeops::centred(Node* node, const char* name) {
    node->setName(name);
    node->setPosition(480, 320);
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    return node;
}

bool nodeops::hits(const Node* node, Vec2 p) { return node && node->getBoundingBox().containsPoint(p); }

bool nodeops::hitsShown(const Node* node, Vec2 p) { return node && node->isVisible() && hits(node, p); }

bool nodeops::hitsOnScreen(const Node* node, Vec2 p) {
    for (const Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return hits(node, p);
}
