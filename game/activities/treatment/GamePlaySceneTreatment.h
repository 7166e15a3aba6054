#pragma once
#include "game/activities/steps/GuidedActivity.h"

namespace tw {
class Timeline;
}

// The doctor's: two puppies examined one after the other with a thermometer, an x-ray, a
// stethoscope and a syringe, then a five-piece bone puzzle and a bandage each. The steps
// are a table (TreatmentSteps.cpp) that the guided-step machine runs; the bones are its
// second set of flags.
class GamePlaySceneTreatment : public GuidedActivity {
public:
    static tw::Scene* createScene();
    static GamePlaySceneTreatment* create(tw::PhysicsWorld* world);

    GamePlaySceneTreatment();
    ~GamePlaySceneTreatment() override;
    using ActivityScene::init;  // the plain init() stays callable beside this one
    virtual bool init(tw::PhysicsWorld* world);

    // The bone index picked last (0 before any).
    int currentBone() const;
    // Where bone i + 1 lay in the scene file when the room was set up; it slides back there.
    tw::Vec2 boneHome(int i) const;

    bool (&boneEnabled)[steps::kSubSlots] = machine.subEnabled;
    bool (&boneHeld)[steps::kSubSlots] = machine.subHeld;
    bool secondPatient = false;

    tw::Timeline* dogsTimeline = nullptr;
    tw::Timeline* dog1Timeline = nullptr;
    tw::Timeline* dog2Timeline = nullptr;
    tw::Timeline* boardTimeline = nullptr;

protected:
    void setUpActivity() override;

private:
    void patientEnd();
};
