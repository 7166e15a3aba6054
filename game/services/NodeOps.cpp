#include "game/services/NodeOps.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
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

void nodeops::tint(Node* node, const Color3B& color) {
    if (!node) return;
    node->setColor(color);
    for (Node* child : node->getChildren()) tint(child, color);
}

Node* nodeops::centred(Node* node, const char* name) {
    node->setName(name);
    node->setPosition(480, 320);
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    return node;
}

bool nodeops::hits(const Node* node, Vec2 p) { return node && node->getBoundingBox().containsPoint(p); }

Rect nodeops::touchArea(const Node* node) {
    if (!node) return {};
    Rect box = node->getBoundingBox();
    // kMinTouch is in design points; the parent may be drawn at another scale.
    float sx = 1, sy = 1;
    if (const Node* parent = node->getParent()) {
        const Vec2 o = parent->convertToWorldSpace(Vec2(0, 0));
        sx = std::fabs(parent->convertToWorldSpace(Vec2(1, 0)).x - o.x);
        sy = std::fabs(parent->convertToWorldSpace(Vec2(0, 1)).y - o.y);
    }
    const float w = sx > 0 ? std::max(box.size.width, kMinTouch / sx) : box.size.width;
    const float h = sy > 0 ? std::max(box.size.height, kMinTouch / sy) : box.size.height;
    return Rect(box.getMidX() - w / 2, box.getMidY() - h / 2, w, h);
}

namespace {
bool shown(const Node* n) { return n->isVisible() && n->getScaleX() != 0 && n->getScaleY() != 0; }

// Whether anything of the node is drawn: itself, or for a plain holder node (which draws
// nothing of its own) one of the nodes inside it. A bubble whose picture has faded out
// is not there for the child, though its holder still is. A plain node holding nothing is
// an area the scene file marks out, and counts as its own picture.
bool showsSomething(const Node* n) {
    if (!shown(n) || n->getDisplayedOpacity() == 0) return false;
    if (typeid(*n) != typeid(Node) || n->getChildren().empty()) return true;
    for (const Node* child : n->getChildren())
        if (showsSomething(child)) return true;
    return false;
}
} // namespace

bool nodeops::onScreen(const Node* node) {
    if (!node) return false;
    const Rect box = node->getBoundingBox();
    if (box.size.width <= 0 || box.size.height <= 0) return false;
    for (const Node* n = node->getParent(); n; n = n->getParent())
        if (!shown(n)) return false;
    return showsSomething(node);
}

bool nodeops::takesTouch(const Node* node, Vec2 p) { return onScreen(node) && touchArea(node).containsPoint(p); }

bool nodeops::meets(const Node* item, const Node* target) {
    return item && target && item->getBoundingBox().intersectsRect(touchArea(target));
}
