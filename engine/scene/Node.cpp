/*
 * Holds the scene tree: a parent retains its children, passes enter, exit and cleanup calls down
 * to them, and draws them around itself. The addChild forms go through canAdopt, which refuses
 * misuse, then adopt, which links the child and enters it if the parent is running. Changes of
 * structure or order raise a shared version number, while sorting waits for visit or
 * collectInDrawOrder. Actions and listeners are kept by the context's NodeActions and the
 * Director's dispatcher, so cleanup and the destructor must remove a node's entries there.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Context.h"
#include "engine/base/Misuse.h"
#include "engine/input/EventDispatcher.h"
#include "engine/physics/Physics.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodeActions.h"
#include "engine/scene/Scene.h"

namespace tw {

namespace {
// Breaks ties between siblings of equal local z: the one added later gets the higher number and is
// drawn later.
unsigned g_arrival = 0;
// Raised when a node is added, removed or given another z order. The Director reports it to the
// dispatcher through graphVersion, so code that changes the draw order must raise it too.
uint64_t g_graphVersion = 0;
} // namespace

uint64_t Node::sceneGraphVersion() { return g_graphVersion; }

std::string describe(const Node* n) {
    return n->getName().empty() ? std::string("an unnamed node") : "'" + n->getName() + "'";
}

Node::Node() = default;

Node* Node::create() { return createAndInit<Node>(); }

Node::~Node() {
    // A child retained elsewhere outlives this node, so its parent pointer is cleared before our
    // reference goes.
    for (Node* c : children_) {
        c->parent_ = nullptr;
        c->release();
    }
    children_.clear();
    if (physicsBody_) physicsBody_->release();
    // A node dying with actions or listeners still attached (never entered, or freed
    // without cleanup) must not leave dangling entries behind.
    Context::getCurrent().getNodeActions().removeAllActionsFromTarget(this);
    Context::getCurrent().getDirector().getEventDispatcher()->removeEventListenersForTarget(this);
}

void Node::addChild(Node* child) { addChild(child, child ? child->localZ_ : 0); }

// The check comes before the name is set, so a refused child keeps its old name; the tag form
// below does the same.
void Node::addChild(Node* child, int localZ, const std::string& name) {
    if (!canAdopt(child)) return;
    child->setName(name);
    adopt(child, localZ);
}

void Node::addChild(Node* child, int localZ, int tag) {
    if (!canAdopt(child)) return;
    child->setTag(tag);
    adopt(child, localZ);
}

void Node::addChild(Node* child, int localZ) {
    if (canAdopt(child)) adopt(child, localZ);
}

bool Node::canAdopt(Node* child) {
    if (!child || !checkMainThread("Node::addChild")) return false;
    if (child == this) {
        misuse("Node::addChild", "%s added to itself", describe(this).c_str());
        return false;
    }
    if (child->parent_) {
        misuse("Node::addChild", "%s already has a parent, %s, when added to %s", describe(child).c_str(),
               describe(child->parent_).c_str(), describe(this).c_str());
        return false;
    }
    // A root added below itself would make a loop.
    for (const Node* p = parent_; p; p = p->parent_) {
        if (p == child) {
            misuse("Node::addChild", "%s added to %s, a node below it", describe(child).c_str(),
                   describe(this).c_str());
            return false;
        }
    }
    return true;
}

// The child is linked first, so its onEnter can already reach its parent and scene. If this node
// is still waiting for its own transition to finish, the child is told later, by
// onEnterTransitionDidFinish.
void Node::adopt(Node* child, int localZ) {
    insertChild(child, localZ);
    if (running_) {
        child->onEnter();
        if (transitionFinished_) child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int localZ) {
    child->retain();
    child->parent_ = this;
    child->localZ_ = localZ;
    child->orderOfArrival_ = ++g_arrival;
    children_.push_back(child);
    childrenDirty_ = true;
    ++g_graphVersion;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || !checkMainThread("Node::removeChild")) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // The exit calls and cleanup run while the child still has its parent, so they can still walk
    // up to the scene.
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the child keeps its actions and listeners, for a caller that means to add it
    // again.
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    children_.erase(it);
    ++g_graphVersion;
    // Hand our reference to the release pool instead of dropping it now.
    child->autorelease();
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) removeChild(children_.back(), cleanup);
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

// Null when the topmost node is not a Scene, as in a subtree that has not been added to one yet.
Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

uint8_t Node::getDisplayedOpacity() const {
    unsigned o = opacity_;
    for (const Node* p = parent_; p; p = p->parent_) {
        if (!p->cascadeOpacity_) break;
        o = o * p->opacity_ / 255;
    }
    return static_cast<uint8_t>(o);
}

void Node::setLocalZOrder(int z) {
    if (z == localZ_) return;
    localZ_ = z;
    // Only flags the parent. The arrival number stays, so a node that returns to an earlier z
    // takes its old place among its equals.
    if (parent_) parent_->childrenDirty_ = true;
    ++g_graphVersion;
}

void Node::setGlobalZOrder(float z) {
    if (z == globalZ_) return;
    globalZ_ = z;
    ++g_graphVersion;
}

Affine Node::getNodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    // Local point -> shift by anchor -> scale -> rotate (clockwise) -> translate.
    float rad = -rotation_ * std::numbers::pi_v<float> / 180.0f;
    float cs = std::cos(rad), sn = std::sin(rad);
    Vec2 ap(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
    Affine t;
    t.a = cs * scaleX_;
    t.b = sn * scaleX_;
    t.c = -sn * scaleY_;
    t.d = cs * scaleY_;
    // Places the anchor point on position_. A 100 x 50 node with anchor (0.5, 0.5), scale 2, no
    // rotation and position (200, 100) gets tx = 200 - 2 * 50 = 100 and ty = 100 - 2 * 25 = 50.
    t.tx = position_.x - (t.a * ap.x + t.c * ap.y);
    t.ty = position_.y - (t.b * ap.x + t.d * ap.y);
    transform_ = t;
    transformDirty_ = false;
    return t;
}

Affine Node::getNodeToWorldTransform() const {
    Affine t = getNodeToParentTransform();
    // Each parent multiplies from the left, so the child's own transform is applied to a point
    // first.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const { return getWorldToNodeTransform().apply(world); }
Vec2 Node::convertToWorldSpace(const Vec2& local) const { return getNodeToWorldTransform().apply(local); }
Vec2 Node::convertToNodeSpaceAR(const Vec2& world) const {
    Vec2 p = convertToNodeSpace(world);
    return p - Vec2(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
}

void Node::onEnter() {
    // Cleared again on each entry, so a node entered a second time also waits for its transition.
    // running_ is set before the children are visited, so a child added meanwhile is entered by
    // adopt.
    transitionFinished_ = false;
    running_ = true;
    // Copy: a child's onEnter may add or remove siblings.
    std::vector<RefPtr<Node>> kids(children_.begin(), children_.end());
    // Skips a child that a sibling removed during the loop, and one removed and added again, which
    // adopt has already entered.
    for (auto& c : kids)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    transitionFinished_ = true;
    std::vector<RefPtr<Node>> kids(children_.begin(), children_.end());
    for (auto& c : kids)
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    std::vector<RefPtr<Node>> kids(children_.begin(), children_.end());
    for (auto& c : kids)
        if (c->parent_ == this) c->onExitTransitionDidStart();
}

// Children leave first, while this node still counts as running.
void Node::onExit() {
    std::vector<RefPtr<Node>> kids(children_.begin(), children_.end());
    for (auto& c : kids)
        if (c->parent_ == this && c->running_) c->onExit();
    running_ = false;
}

void Node::cleanup() {
    stopAllActions();
    Context::getCurrent().getDirector().getEventDispatcher()->removeEventListenersForTarget(this);
    std::vector<RefPtr<Node>> kids(children_.begin(), children_.end());
    for (auto& c : kids) c->cleanup();
}

Action* Node::runAction(Action* action) {
    if (!checkMainThread("Node::runAction")) return action;
    if (!action) {
        misuse("Node::runAction", "a null action run on %s", describe(this).c_str());
        return nullptr;
    }
    Context::getCurrent().getNodeActions().addAction(action, this);
    return action;
}

void Node::stopAllActions() { Context::getCurrent().getNodeActions().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { Context::getCurrent().getNodeActions().removeAction(action); }
void Node::stopActionByTag(int tag) { Context::getCurrent().getNodeActions().removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return Context::getCurrent().getNodeActions().getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const {
    return Context::getCurrent().getNodeActions().getNumberOfRunningActionsInTarget(this);
}

void Node::setPhysicsBody(PhysicsBody* body) {
    // Retained before the old one is released, so setting the same body again cannot free it.
    if (body) body->retain();
    if (physicsBody_) physicsBody_->release();
    physicsBody_ = body;
    if (body) body->setNode(this);
}

void Node::sortChildren() {
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

void Node::visit(DrawList& list, const Affine& parentWorld, uint8_t parentOpacity, float parentGlobalZ) {
    // A hidden node hides its whole subtree.
    if (!visible_) return;
    Affine world = parentWorld * getNodeToParentTransform();
    unsigned op = opacity_;
    if (cascadeOpacity_) op = op * parentOpacity / 255;
    // Zero means "not set": the node takes its parent's global z, so it cannot ask for 0 below a
    // parent that has another value.
    float gz = globalZ_ != 0 ? globalZ_ : parentGlobalZ;
    sortChildren();
    size_t i = 0;
    // Relies on the sort: children at z -1, 0 and 2 come out as -1, this node, 0, 2.
    for (; i < children_.size() && children_[i]->localZ_ < 0; ++i)
        children_[i]->visit(list, world, static_cast<uint8_t>(op), gz);
    draw(list, world, static_cast<uint8_t>(op), gz);
    for (; i < children_.size(); ++i) children_[i]->visit(list, world, static_cast<uint8_t>(op), gz);
}

// Walks in the same order as visit, and the two must stay in step for input to match the picture.
// Hidden nodes are included here, and global z is only recorded, in `zs` at the same index as the
// node in `out`, not sorted by.
void Node::collectInDrawOrder(std::vector<Node*>& out, float parentGlobalZ, std::vector<float>& zs) {
    float gz = globalZ_ != 0 ? globalZ_ : parentGlobalZ;
    sortChildren();
    size_t i = 0;
    for (; i < children_.size() && children_[i]->localZ_ < 0; ++i)
        children_[i]->collectInDrawOrder(out, gz, zs);
    out.push_back(this);
    zs.push_back(gz);
    for (; i < children_.size(); ++i) children_[i]->collectInDrawOrder(out, gz, zs);
}

} // namespace tw
