#include "game/activities/eating/GamePlaySceneEating.h"

#include "engine/scene/Scene.h"
#include "game/app/SceneFactory.h"

using namespace tw;

tw::Scene* scenes::eating() { return GamePlaySceneEating::createScene(); }

Scene* GamePlaySceneEating::createScene() {
    Scene* scene = Scene::createWithPhysics();
    return wrap(create(scene->getPhysicsWorld()), scene);
}

GamePlaySceneEating* GamePlaySceneEating::create(PhysicsWorld* world) { return createAndInit<GamePlaySceneEating>(world); }

GamePlaySceneEating::GamePlaySceneEating() : ActivityScene(activities::kEating) {}

GamePlaySceneEating::~GamePlaySceneEating() = default;

bool GamePlaySceneEating::init(PhysicsWorld* world) { return initWithWorld(world); }
