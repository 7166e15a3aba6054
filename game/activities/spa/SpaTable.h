#pragma once
// The spa as data: the four rubbing tools (shampoo, shower, towel, tooth brush) with what
// each does to the puppy, the tap on the brush cup and the ear drops, in the order the
// child meets them.
#include "game/activities/steps/StepTable.h"

namespace spa {

const steps::RoomTable& table();

inline constexpr const char* kExpressionFolder = "sounds/tool/expressions/";

} // namespace spa
