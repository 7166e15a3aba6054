#pragma once
#include "game/activities/ActivityScene.h"

// The spa: shampoo, shower, towel, tooth brush and ear drops for one puppy.
class GamePlaySceneSpa : public ActivityScene {
public:
    static tw::Scene* createScene();
    static GamePlaySceneSpa* create(tw::PhysicsWorld* world);

    GamePlaySceneSpa();
    ~GamePlaySceneSpa() override;
    using ActivityScene::init;  // the plain init() stays callable beside this one
    virtual bool init(tw::PhysicsWorld* world);
};
