#pragma once
// The doctor's check-up as data for the guided-step machine: the instruments' steps 0 to
// 11 and the five bone pieces of the bone board, in the order a touch tests them (steps 0
// to 9, the bones, then steps 10 and 11).
#include "engine/base/Geometry.h"
#include "game/activities/steps/StepTable.h"

namespace treatment {

inline constexpr const char* kVoiceFolder = "sounds/tool/speaking1/";
inline constexpr int kBones = 5;

// The bone board's frame shown while bone i + 1 is held, and where the hint hand points.
inline constexpr int kBoneFrames[kBones] = {55, 145, 270, 400, 535};
inline constexpr tw::Vec2 kBoneHints[kBones] = {{545, 430}, {460, 430}, {495, 340}, {535, 250}, {445, 230}};

// Timelines the scripts use, by the node each runs on.
inline constexpr const char* kMain = steps::kMain;  // "Level3.csb" on the scene file
inline constexpr const char* kDogs = "dogs";        // "Level3Dogs.csb"
inline constexpr const char* kBoard = "working";    // "Level3_Working.csb", the bone board

// Two patients, then the popup; after the first the second puppy's selector pulses.
const steps::RoomTable& table();

} // namespace treatment
