#pragma once
#include "engine/scene/Node.h"

namespace tw {

class PhysicsWorld;

class Scene : public Node {
public:
    static Scene* create();
    // A scene that carries a physics world (the world only holds bodies; nothing moves).
    static Scene* createWithPhysics();
    bool init() override;
    ~Scene() override;
    PhysicsWorld* getPhysicsWorld() const { return physicsWorld_; }

private:
    PhysicsWorld* physicsWorld_ = nullptr;
};

} // namespace tw
