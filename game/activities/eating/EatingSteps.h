#pragma once
#include "game/activities/steps/StepMachine.h"

// The kitchen's chain of steps, one meal: milk, two shelf foods, the bowl again from the
// plate, a third food, a fried egg, a baked pizza; step 13 brings in the second puppy.
namespace eating {

// Timelines the scripts name.
inline constexpr const char* kMain = "main";        // "Level2.csb" on the scene file's root
inline constexpr const char* kDogs = "dogs";        // "Level2Dogs.csb"
inline constexpr const char* kDog1 = "dog1";        // "Level2_Dog1.csb"
inline constexpr const char* kDog2 = "dog2";        // "Level2_Dog2.csb"
inline constexpr const char* kStove = "working1";   // "Level2_Working1.csb"
inline constexpr const char* kOven = "working2";    // "Level2_Working2.csb"

// Hooks: the flag of the second meal, and what follows the pizza.
inline constexpr const char* kSecondMeal = "secondMeal";
inline constexpr const char* kMealEnd = "mealEnd";

inline constexpr const char* kVoiceFolder = "sounds/tool/speaking/";
inline constexpr int kLastStep = 13;

const steps::Table& table();
// After the first meal: the shelf goes, the second puppy's selector pulses and waits.
const steps::Script& firstMealEnd();

} // namespace eating
