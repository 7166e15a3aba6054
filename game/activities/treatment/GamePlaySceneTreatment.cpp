#include "game/activities/treatment/GamePlaySceneTreatment.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/Timeline.h"
#include "game/activities/treatment/TreatmentSteps.h"
#include "game/app/SceneFactory.h"

using namespace tw;

tw::Scene* scenes::treatment() { return GamePlaySceneTreatment::createScene(); }

Scene* GamePlaySceneTreatment::createScene() {
    Scene* scene = Scene::createWithPhysics();
    return wrap(create(scene->getPhysicsWorld()), scene);
}

GamePlaySceneTreatment* GamePlaySceneTreatment::create(PhysicsWorld* world) { return createAndInit<GamePlaySceneTreatment>(world); }

GamePlaySceneTreatment::GamePlaySceneTreatment()
    : GuidedActivity(activities::kTreatment, treatment::table(), treatment::kVoiceFolder) {}

GamePlaySceneTreatment::~GamePlaySceneTreatment() = default;

bool GamePlaySceneTreatment::init(PhysicsWorld* world) { return initWithWorld(world); }

int GamePlaySceneTreatment::currentBone() const { return std::max(0, machine.lastPicked(steps::Set::Sub)); }

Vec2 GamePlaySceneTreatment::boneHome(int i) const {
    for (const steps::Step& step : machine.table())
        if (step.set == steps::Set::Sub && step.slot == i) return machine.homeOf(step);
    return {};
}

void GamePlaySceneTreatment::setUpActivity() {
    machine.setRoot(sceneNode, cfg.sceneFile);
    // The puppies and the bone board run their own files' timelines, posed at frame 0.
    dogsTimeline = pose("dogs", "Level3Dogs.csb");
    dog1Timeline = pose("dogs/dog1", "Level3_Dog1.csb");
    dog2Timeline = pose("dogs/dog2", "Level3_Dog2.csb");
    for (Timeline* puppy : {dog1Timeline, dog2Timeline})
        if (puppy) puppy->play("ani1", true);
    boardTimeline = pose("working", "Level3_Working.csb");

    if (Node* hand = machine.require("handP")) hand->setLocalZOrder(1);
    // The bandages wait for the end of a check-up, the board for the end of the injection.
    for (const char* hidden : {"dogs/dog1/centreBone2/bandage", "dogs/dog2/centreBone/bandage", "working",
                               "working/boneFull"})
        if (Node* n = machine.require(hidden)) n->setVisible(false);
    if (Node* outline = machine.require("working/boneShadow")) outline->setVisible(true);

    machine.addTimeline(treatment::kMain, sceneTimeline);
    machine.addTimeline(treatment::kDogs, dogsTimeline);
    machine.addTimeline(treatment::kBoard, boardTimeline);
    machine.setHook(treatment::kPatientEnd, [this] { patientEnd(); });
    machine.bind(sceneNode, cfg.sceneFile);
}

void GamePlaySceneTreatment::patientEnd() {
    if (secondPatient) {
        showLevelComplete();
        return;
    }
    secondPatient = true;
    if (Node* selector = machine.node("select2")) machine.pulse(selector);
    toolEnabled[11] = true;
}
