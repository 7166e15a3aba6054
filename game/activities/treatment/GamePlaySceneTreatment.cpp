#include "game/activities/treatment/GamePlaySceneTreatment.h"

#include "engine/scene/Scene.h"
#include "game/app/SceneFactory.h"

using namespace tw;

tw::Scene* scenes::treatment() { return GamePlaySceneTreatment::createScene(); }

Scene* GamePlaySceneTreatment::createScene() {
    Scene* scene = Scene::createWithPhysics();
    return wrap(create(scene->getPhysicsWorld()), scene);
}

GamePlaySceneTreatment* GamePlaySceneTreatment::create(PhysicsWorld* world) { return createAndInit<GamePlaySceneTreatment>(world); }

GamePlaySceneTreatment::GamePlaySceneTreatment() : ActivityScene(activities::kTreatment) {}

GamePlaySceneTreatment::~GamePlaySceneTreatment() = default;

bool GamePlaySceneTreatment::init(PhysicsWorld* world) { return initWithWorld(world); }
