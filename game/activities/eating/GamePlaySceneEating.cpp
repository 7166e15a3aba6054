#include "game/activities/eating/GamePlaySceneEating.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/Timeline.h"
#include "game/activities/eating/EatingSteps.h"
#include "game/app/SceneFactory.h"

using namespace tw;

tw::Scene* scenes::eating() { return GamePlaySceneEating::createScene(); }

Scene* GamePlaySceneEating::createScene() {
    Scene* scene = Scene::createWithPhysics();
    return wrap(create(scene->getPhysicsWorld()), scene);
}

GamePlaySceneEating* GamePlaySceneEating::create(PhysicsWorld* world) { return createAndInit<GamePlaySceneEating>(world); }

GamePlaySceneEating::GamePlaySceneEating()
    : GuidedActivity(activities::kEating, eating::table(), eating::kVoiceFolder) {}

GamePlaySceneEating::~GamePlaySceneEating() = default;

bool GamePlaySceneEating::init(PhysicsWorld* world) { return initWithWorld(world); }

void GamePlaySceneEating::setUpActivity() {
    machine.setRoot(sceneNode, cfg.sceneFile);
    // Each character and panel runs its own file's timeline, posed at its first frame.
    dogsTimeline = pose("dogs", "Level2Dogs.csb");
    dog1Timeline = pose("dogs/dog1", "Level2_Dog1.csb");
    dog2Timeline = pose("dogs/dog2", "Level2_Dog2.csb");
    birdsTimeline = pose("birds", "birdFly_2.csb");
    if (birdsTimeline) birdsTimeline->play("fly", true);
    stoveTimeline = pose("working1", "Level2_Working1.csb");
    ovenTimeline = pose("working2", "Level2_Working2.csb");

    if (Node* hand = machine.require("hand")) hand->setLocalZOrder(2);
    if (Node* bowl = machine.require("bowlUpper")) bowl->setLocalZOrder(1);
    for (const char* hidden : {"working1", "working2", "item1", "item2", "item3", "plate2", "eggMain", "pizzaMain"})
        if (Node* n = machine.require(hidden)) n->setVisible(false);
    for (const char* emitter : {"working1/smoke", "working1/fire"})
        if (auto* e = dynamic_cast<ParticleSystemQuad*>(machine.require(emitter))) e->stopSystem();

    machine.addTimeline(eating::kMain, sceneTimeline);
    machine.addTimeline(eating::kDogs, dogsTimeline);
    machine.addTimeline(eating::kDog1, dog1Timeline);
    machine.addTimeline(eating::kDog2, dog2Timeline);
    machine.addTimeline(eating::kStove, stoveTimeline);
    machine.addTimeline(eating::kOven, ovenTimeline);
    machine.setHook(eating::kSecondMeal, [this] { secondMeal = true; });
    machine.setHook(eating::kMealEnd, [this] { mealEnd(); });
    machine.bind(sceneNode, cfg.sceneFile);
}

void GamePlaySceneEating::mealEnd() {
    if (!secondMeal)
        machine.runNow(eating::firstMealEnd());
    else
        showLevelComplete();
}
