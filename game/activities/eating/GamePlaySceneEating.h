#pragma once
#include "game/activities/ActivityScene.h"

// The kitchen: two puppies fed one after the other through a chain of guided steps.
class GamePlaySceneEating : public ActivityScene {
public:
    static tw::Scene* createScene();
    static GamePlaySceneEating* create(tw::PhysicsWorld* world);

    GamePlaySceneEating();
    ~GamePlaySceneEating() override;
    using ActivityScene::init;  // the plain init() stays callable beside this one
    virtual bool init(tw::PhysicsWorld* world);
};
