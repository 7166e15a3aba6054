#pragma once
#include "game/activities/steps/GuidedActivity.h"

// The kitchen: two puppies fed one after the other through a chain of guided steps.
class GamePlaySceneEating : public GuidedActivity {
public:
    static tw::Scene* createScene();
    static GamePlaySceneEating* create(tw::PhysicsWorld* world);

    GamePlaySceneEating();
    ~GamePlaySceneEating() override;
    using ActivityScene::init;  // the plain init() stays callable beside this one
    virtual bool init(tw::PhysicsWorld* world);

    bool secondMeal = false;
    tw::Timeline* dogsTimeline = nullptr;
    tw::Timeline* dog1Timeline = nullptr;
    tw::Timeline* dog2Timeline = nullptr;
    tw::Timeline* birdsTimeline = nullptr;
    tw::Timeline* stoveTimeline = nullptr;
    tw::Timeline* ovenTimeline = nullptr;

protected:
    void setUpActivity() override;

private:
    void mealEnd();
};
