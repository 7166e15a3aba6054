#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace tw {

class Action;
class DrawList;
class PhysicsBody;
class Scene;

// The base of everything on screen. The tree owns its children (each child retained
// once by its parent); game code keeps plain pointers into it.
class Node : public Ref {
public:
    static Node* create();
    virtual bool init() { return true; }
    ~Node() override;

    // --- tree ---
    void addChild(Node* child);
    void addChild(Node* child, int localZ);
    void addChild(Node* child, int localZ, const std::string& name);
    void addChild(Node* child, int localZ, int tag);
    // Removal detaches at once; the node itself is freed at the end of the frame, so
    // a callback running on it (its own action, a touch handler) can finish safely.
    void removeChild(Node* child, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    Node* getParent() const { return parent_; }
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    // Direct children only.
    Node* getChildByName(const std::string& name) const;
    Node* getChildByTag(int tag) const;
    template <class T>
    T getChildByName(const std::string& name) const { return dynamic_cast<T>(getChildByName(name)); }
    Scene* getScene() const;

    // --- properties ---
    virtual void setPosition(const Vec2& p) { position_ = p; transformDirty_ = true; }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    virtual void setAnchorPoint(const Vec2& a) { anchor_ = a; transformDirty_ = true; }
    const Vec2& getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(const Size& s) { contentSize_ = s; transformDirty_ = true; }
    const Size& getContentSize() const { return contentSize_; }
    void setScale(float s) { setScaleX(s); setScaleY(s); }
    void setScale(float sx, float sy) { setScaleX(sx); setScaleY(sy); }
    virtual void setScaleX(float s) { scaleX_ = s; transformDirty_ = true; }
    virtual void setScaleY(float s) { scaleY_ = s; transformDirty_ = true; }
    // The x scale; nodes scaled unevenly report x as cocos-style engines do.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise.
    void setRotation(float deg) { rotation_ = deg; transformDirty_ = true; }
    float getRotation() const { return rotation_; }
    void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    // Opacity multiplied down the tree.
    uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setColor(const Color3B& c) { color_ = c; }
    const Color3B& getColor() const { return color_; }
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    // Draw order (and so touch priority): global z-order first, then tree order by local
    // z-order, then order of addition. A node whose global z-order is 0 inherits its
    // parent's; one that sets its own uses it, higher or lower than the parent's, and hands
    // it down. So a subtree that must show above a sibling subtree with a global z-order of
    // its own needs one too: a high local z-order alone does not lift it.
    void setGlobalZOrder(float z);
    float getGlobalZOrder() const { return globalZ_; }
    void setName(const std::string& n) { name_ = n; }
    const std::string& getName() const { return name_; }
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }
    void setUserData(void* p) { userData_ = p; }
    void* getUserData() const { return userData_; }
    // Stands for a node that a scene file failed to provide; a lookup below it finds
    // nothing without reporting it again (the missing file or child was reported once).
    void setStandIn(bool on) { standIn_ = on; }
    bool isStandIn() const { return standIn_; }

    // --- geometry ---
    // Content rectangle in the parent's coordinates.
    Rect getBoundingBox() const;
    Affine getNodeToParentTransform() const;
    Affine getNodeToWorldTransform() const;
    Affine getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    Vec2 convertToNodeSpaceAR(const Vec2& world) const;

    // --- lifecycle ---
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and detaches listeners of this node and all its descendants.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- actions ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- physics (only an edge box is ever attached) ---
    void setPhysicsBody(PhysicsBody* body);
    PhysicsBody* getPhysicsBody() const { return physicsBody_; }

    // --- drawing ---
    // Appends this subtree to the list; parentGlobalZ is what children inherit when
    // their own global z-order is 0.
    virtual void visit(DrawList& list, const Affine& parentWorld, uint8_t parentOpacity,
                       float parentGlobalZ);
    // Draws this node alone (world is its node-to-world transform).
    virtual void draw(DrawList&, const Affine& /*world*/, uint8_t /*opacity*/, float /*globalZ*/) {}

    // Children sorted by local z-order, then order of addition.
    void sortChildren();

    // Counts changes of draw order anywhere: a child added or removed, a local or global
    // z-order changed. What is worked out from the order (touch priority) is kept until it moves.
    static uint64_t sceneGraphVersion();

    // Visit order of the subtree in which draw order is decided (for input priority).
    void collectInDrawOrder(std::vector<Node*>& out, float parentGlobalZ,
                            std::vector<float>& zs);

    Node();

protected:
    Color3B color_{255, 255, 255};

private:
    // False (and reported when it is a mistake) for a child this node cannot take.
    bool canAdopt(Node* child);
    void adopt(Node* child, int localZ);
    void insertChild(Node* child, int localZ);

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    bool childrenDirty_ = false;
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    uint8_t opacity_ = 255;
    bool cascadeOpacity_ = true;
    bool visible_ = true;
    int localZ_ = 0;
    unsigned orderOfArrival_ = 0;
    float globalZ_ = 0;
    std::string name_;
    int tag_ = -1;
    void* userData_ = nullptr;
    bool standIn_ = false;
    bool running_ = false;
    bool transitionFinished_ = false;
    mutable bool transformDirty_ = true;
    mutable Affine transform_;
    PhysicsBody* physicsBody_ = nullptr;
};

// How diagnostics name a node: 'its name' in quotes, or "an unnamed node".
std::string describe(const Node* n);

} // namespace tw
