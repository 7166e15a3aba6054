#pragma once
#include "game/activities/ActivityScene.h"

// Dress-up: two puppies, four kinds of clothes each, and a photo. It has no end; the child
// leaves with the home button.
class GamePlaySceneDressUp : public ActivityScene {
public:
    static tw::Scene* createScene();
    static GamePlaySceneDressUp* create();

    GamePlaySceneDressUp();
    ~GamePlaySceneDressUp() override;
    bool init() override;
};
