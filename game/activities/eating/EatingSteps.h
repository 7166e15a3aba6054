#pragma once
#include "game/activities/steps/StepTable.h"

// The kitchen's chain of steps, one meal: milk, two shelf foods, the bowl again from the
// plate, a third food, a fried egg, a baked pizza; step 13 brings in the second puppy.
namespace eating {

// Timelines the scripts name, by the node each runs on.
inline constexpr const char* kMain = steps::kMain;  // "Level2.csb" on the scene file's root
inline constexpr const char* kDogs = "dogs";        // "Level2Dogs.csb"
inline constexpr const char* kDog1 = "dogs/dog1";   // "Level2_Dog1.csb"
inline constexpr const char* kDog2 = "dogs/dog2";   // "Level2_Dog2.csb"
inline constexpr const char* kStove = "working1";   // "Level2_Working1.csb"
inline constexpr const char* kOven = "working2";    // "Level2_Working2.csb"
inline constexpr const char* kBirds = "birds";      // "birdFly_2.csb"

inline constexpr const char* kVoiceFolder = "sounds/tool/speaking/";
inline constexpr int kLastStep = 13;

// Two meals, then the popup; after the first the shelf goes and the second puppy's
// selector pulses and waits.
const steps::RoomTable& table();

} // namespace eating
