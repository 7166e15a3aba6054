#include "game/activities/treatment/GamePlaySceneTreatment.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/SceneReader.h"
#include "engine/timeline/Timeline.h"
#include "game/activities/treatment/TreatmentSteps.h"
#include "game/app/SceneFactory.h"
#include "game/services/LevelUp.h"

using namespace tw;

tw::Scene* scenes::treatment() { return GamePlaySceneTreatment::createScene(); }

Scene* GamePlaySceneTreatment::createScene() {
    Scene* scene = Scene::createWithPhysics();
    return wrap(create(scene->getPhysicsWorld()), scene);
}

GamePlaySceneTreatment* GamePlaySceneTreatment::create(PhysicsWorld* world) { return createAndInit<GamePlaySceneTreatment>(world); }

GamePlaySceneTreatment::GamePlaySceneTreatment()
    : ActivityScene(activities::kTreatment), machine(*this, treatment::table(), treatment::kVoiceFolder) {}

GamePlaySceneTreatment::~GamePlaySceneTreatment() = default;

bool GamePlaySceneTreatment::init(PhysicsWorld* world) { return initWithWorld(world); }

int GamePlaySceneTreatment::currentBone() const { return std::max(0, machine.lastPicked(steps::Set::Sub)); }

void GamePlaySceneTreatment::setUpActivity() {
    if (Node* hand = findChild(sceneNode, "handP")) hand->setLocalZOrder(1);

    Node* dogs = findChild(sceneNode, "dogs");
    dogsTimeline = SceneReader::runTimelinePaused(dogs, "Level3Dogs.csb");
    Node* dog1 = dogs ? findChild(dogs, "dog1") : nullptr;
    Node* dog2 = dogs ? findChild(dogs, "dog2") : nullptr;
    dog1Timeline = SceneReader::runTimelinePaused(dog1, "Level3_Dog1.csb");
    dog2Timeline = SceneReader::runTimelinePaused(dog2, "Level3_Dog2.csb");
    for (Timeline* dog : {dog1Timeline, dog2Timeline})
        if (dog) dog->play("ani1", true);

    Node* board = findChild(sceneNode, "working");
    boardTimeline = SceneReader::runTimelinePaused(board, "Level3_Working.csb");

    machine.addTimeline(treatment::kMain, sceneTimeline);
    machine.addTimeline(treatment::kDogs, dogsTimeline);
    machine.addTimeline(treatment::kBoard, boardTimeline);
    machine.setHook(treatment::kPatientEnd, [this] { patientEnd(); });
    machine.bind(sceneNode, cfg.sceneFile);

    // Both bandages wait for the end of a check-up; the board for the end of the injection.
    for (const char* bandage : {"dogs/dog1/centreBone2/bandage", "dogs/dog2/centreBone/bandage", "working/boneFull"})
        if (Node* n = findPath(sceneNode, bandage)) n->setVisible(false);
    if (Node* outline = findPath(sceneNode, "working/boneShadow")) outline->setVisible(true);
    if (board) board->setVisible(false);
}

bool GamePlaySceneTreatment::activityTouchBegan(Vec2 p, Touch*) {
    machine.touchBegan(p);
    return true;
}

void GamePlaySceneTreatment::activityTouchMoved(Vec2 p, Touch*) { machine.touchMoved(p); }

void GamePlaySceneTreatment::activityTouchEnded(Vec2, Touch*) { machine.touchEnded(); }

void GamePlaySceneTreatment::patientEnd() {
    if (secondPatient) {
        complete();
        return;
    }
    secondPatient = true;
    if (Node* selector = machine.node("select2")) machine.pulse(selector);
    toolEnabled[11] = true;
}

void GamePlaySceneTreatment::complete() {
    playEffect("sounds/star-particles-2.mp3", false);
    playEffect("sounds/congratulation.mp3", false);
    LevelUp* popup = LevelUp::createLevelUp(nullptr, this, cfg.sceneNumber);
    addChild(popup, 20);
    popup->showLevel();
    nextBtn->setScale(0);
    homeBtn->setScale(0);
    hideSoundBtn();
}
