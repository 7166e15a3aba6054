#include "game/services/NodeOps.h"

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
