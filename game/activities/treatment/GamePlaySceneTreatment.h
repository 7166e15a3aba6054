#pragma once
#include "game/activities/ActivityScene.h"

// The doctor's: two puppies examined, a bone puzzle and a bandage each.
class GamePlaySceneTreatment : public ActivityScene {
public:
    static tw::Scene* createScene();
    static GamePlaySceneTreatment* create(tw::PhysicsWorld* world);

    GamePlaySceneTreatment();
    ~GamePlaySceneTreatment() override;
    using ActivityScene::init;  // the plain init() stays callable beside this one
    virtual bool init(tw::PhysicsWorld* world);
};
