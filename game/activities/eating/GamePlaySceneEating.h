#pragma once
#include "game/activities/ActivityScene.h"
#include "game/activities/eating/EatingSteps.h"

// The kitchen: two puppies fed one after the other through a chain of guided steps. The
// room is its table (EatingSteps.cpp).
class GamePlaySceneEating : public ActivityScene {
public:
    static tw::Scene* createScene(const rooms::Room& row);

    explicit GamePlaySceneEating(const rooms::Room& row);
    ~GamePlaySceneEating() override;

    // The second puppy's meal has begun (its selector, step 13, was tapped).
    bool secondMeal() const { return machine.begun(eating::kLastStep); }
};
