/*
 * Holds physics settings as plain values: a body keeps its box, material and offset, the world
 * keeps its gravity, and the listener keeps callbacks. No method here steps time, moves a node or
 * tests for contact, so a changed value shows up only through the getters. Bodies and listeners
 * come from their create functions, while a world is constructed directly around a scene.
 */
#pragma once
#include <functional>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/EventListener.h"

namespace tw {

class Node;
class Scene;

struct PhysicsMaterial {
    float density = 0, restitution = 0, friction = 0;
    PhysicsMaterial() = default;
    PhysicsMaterial(float d, float r, float f) : density(d), restitution(r), friction(f) {}
};

// The game only ever puts an edge box around the screen; nothing else is simulated.
class PhysicsBody : public Ref {
public:
    static PhysicsBody* createEdgeBox(const Size& size, const PhysicsMaterial& material = {},
                                      float border = 1, const Vec2& offset = {});
    const Size& getSize() const { return size_; }
    const PhysicsMaterial& getMaterial() const { return material_; }
    float getBorder() const { return border_; }
    Vec2 getOffset() const { return offset_; }
    Node* getNode() const { return node_; }
    // A plain back pointer that does not own the node; it is null until first set.
    void setNode(Node* n) { node_ = n; }

private:
    PhysicsBody() = default;
    Size size_;
    PhysicsMaterial material_;
    float border_ = 1;
    Vec2 offset_;
    Node* node_ = nullptr;
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene* scene) : scene_(scene) {}
    Vec2 getGravity() const { return gravity_; }
    void setGravity(const Vec2& g) { gravity_ = g; }
    Scene* getScene() const { return scene_; }

private:
    Scene* scene_;
    // The default pull runs along negative y, with nothing sideways.
    Vec2 gravity_{0, -98};
};

struct PhysicsContact {};
struct PhysicsContactPreSolve {};
struct PhysicsContactPostSolve {};

class EventListenerPhysicsContact : public EventListener {
public:
    static EventListenerPhysicsContact* create();
    // Each callback is empty until assigned, and calling an empty std::function throws, so test it
    // first.
    std::function<bool(PhysicsContact&)> onContactBegin;
    std::function<bool(PhysicsContact&, PhysicsContactPreSolve&)> onContactPreSolve;
    std::function<void(PhysicsContact&, const PhysicsContactPostSolve&)> onContactPostSolve;

private:
    EventListenerPhysicsContact() : EventListener(Type::PhysicsContact) {}
};

} // namespace tw
