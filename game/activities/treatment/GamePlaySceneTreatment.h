#pragma once
#include "game/activities/ActivityScene.h"

// The doctor's: two puppies examined one after the other with a thermometer, an x-ray, a
// stethoscope and a syringe, then a five-piece bone puzzle and a bandage each. The room is
// its table (TreatmentSteps.cpp); the bones are the machine's second set of flags.
class GamePlaySceneTreatment : public ActivityScene {
public:
    static tw::Scene* createScene(const rooms::Room& row);

    explicit GamePlaySceneTreatment(const rooms::Room& row);
    ~GamePlaySceneTreatment() override;

    bool boneEnabled(int i) const { return machine.enabled(steps::Set::Sub, i); }
    bool boneHeld(int i) const { return machine.held(steps::Set::Sub, i); }
    // The bone index picked last (0 before any).
    int currentBone() const;
    // Where bone i + 1 lay in the scene file when the room was set up; it slides back there.
    tw::Vec2 boneHome(int i) const;
    // The first patient is done: the second is offered, or under way.
    bool secondPatient() const { return machine.round() > 0; }
};
