#pragma once
#include "game/activities/ActivityScene.h"

// The doctor's: two puppies examined, a bone puzzle and a bandage each.
class GamePlaySceneTreatment : public ActivityScene {
public:
    static tw::Scene* createScene();
    static GamePlaySceneTreatment* create(tw::PhysicsWorld* world);

    GamePlaySceneTreatment();
    ~GamePlaySceneTreatment() override;
    virtual bool init(tw::PhysicsWorld* world);
};
