#include "game/activities/dressup/GamePlaySceneDressUp.h"

#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "game/app/SceneFactory.h"

using namespace tw;

tw::Scene* scenes::dressUp() { return GamePlaySceneDressUp::createScene(); }

Scene* GamePlaySceneDressUp::createScene() {
    Scene* scene = Scene::create();
    return wrap(create(), scene);
}

GamePlaySceneDressUp* GamePlaySceneDressUp::create() { return createAndInit<GamePlaySceneDressUp>(); }

GamePlaySceneDressUp::GamePlaySceneDressUp() : ActivityScene(activities::kDressUp) {}

GamePlaySceneDressUp::~GamePlaySceneDressUp() = default;

bool GamePlaySceneDressUp::init() {
    if (!initPlain()) return false;
    UserDefault::getInstance()->setIntegerForKey("handOnScene", 2);
    return true;
}
