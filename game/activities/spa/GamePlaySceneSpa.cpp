#include "game/activities/spa/GamePlaySceneSpa.h"

#include "engine/scene/Scene.h"
#include "game/app/SceneFactory.h"

using namespace tw;

tw::Scene* scenes::spa() { return GamePlaySceneSpa::createScene(); }

Scene* GamePlaySceneSpa::createScene() {
    Scene* scene = Scene::createWithPhysics();
    return wrap(create(scene->getPhysicsWorld()), scene);
}

GamePlaySceneSpa* GamePlaySceneSpa::create(PhysicsWorld* world) { return createAndInit<GamePlaySceneSpa>(world); }

GamePlaySceneSpa::GamePlaySceneSpa() : ActivityScene(activities::kSpa) {}

GamePlaySceneSpa::~GamePlaySceneSpa() = default;

bool GamePlaySceneSpa::init(PhysicsWorld* world) { return initWithWorld(world); }
