/*
 * Builds the root node at the director's visible size, centred on its own middle anchor; one
 * created with physics also owns a world, which is deleted along with the scene.
 */
#include "engine/scene/Scene.h"

#include "engine/base/Context.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Director.h"

namespace tw {

Scene* Scene::create() { return createAndInit<Scene>(); }

Scene* Scene::createWithPhysics() {
    Scene* s = create();
    if (s) s->physicsWorld_ = new PhysicsWorld(s);
    return s;
}

bool Scene::init() {
    setContentSize(Context::getCurrent().getDirector().getVisibleSize());
    setAnchorPoint({0.5f, 0.5f});
    setPosition(getContentSize().width / 2, getContentSize().height / 2);
    return true;
}

Scene::~Scene() { delete physicsWorld_; }

} // namespace tw
