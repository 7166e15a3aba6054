/*
 * Builds the doctor's room and answers questions about its bones from the step machine's state.
 */
#include "game/activities/treatment/GamePlaySceneTreatment.h"

#include <algorithm>

using namespace tw;

Scene* GamePlaySceneTreatment::createScene(const rooms::Room& row) { return makeScene<GamePlaySceneTreatment>(row); }

GamePlaySceneTreatment::GamePlaySceneTreatment(const rooms::Room& entry) : ActivityScene(entry) {}

GamePlaySceneTreatment::~GamePlaySceneTreatment() = default;

int GamePlaySceneTreatment::currentBone() const { return std::max(0, machine.lastPicked(steps::Set::Sub)); }

Vec2 GamePlaySceneTreatment::boneHome(int i) const {
    // Tool steps also use slots 0 to 4, so the set must match too.
    for (const steps::Step& step : machine.table().steps)
        if (step.set == steps::Set::Sub && step.slot == i) return machine.homeOf(step);
    // No bone row has this slot, as with 5.
    return {};
}
