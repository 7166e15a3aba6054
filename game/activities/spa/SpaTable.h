#pragma once
// The spa's six steps as data: the four rubbing tools (shampoo, shower, towel, tooth
// brush) with what each does to the puppy, and the two guided steps (the tap on the brush
// cup, the ear drops) as rows of the step machine.
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/activities/steps/StepMachine.h"

namespace spa {

// What a rubbing tool changes on the puppy, one opacity step (of 255) per move.
enum class Face : std::uint8_t { Soap, Drop, Teeth };

struct FaceStep {
    Face face;
    int delta;
};
struct FaceFinal {
    Face face;
    std::uint8_t opacity;
};

// A tool that is dragged onto its target and rubbed there until the bar is full.
struct RubTool {
    int slot;                    // index into toolEnabled / toolHeld
    const char* shelf;           // the tool on the counter: what the child touches
    const char* inHand;          // the copy that follows the finger; null: the shelf node does
    const char* highlight;       // the loop that offers the tool again after an early release
    int pickFrame;               // the scene timeline waits there while the tool is held
    const char* target;          // what the dragged tool must meet
    bool hintAtTarget;           // the hint hand moves to the target (else stays where it is)
    std::vector<const char*> emitters;  // the first decides whether they all restart
    const char* sound;           // looped while the tool works
    std::vector<FaceStep> perMove;
    std::vector<FaceFinal> finals;
    tw::Vec2 rest;               // where it glides back to
    steps::Script done;          // once home after the step is finished (back on the shelf first)
};

const std::vector<RubTool>& rubTools();

// The tap on the brush cup and the ear drops.
const steps::Table& guidedSteps();

// Key of the scene file's timeline in the scripts.
inline constexpr const char* kMain = "main";
inline constexpr const char* kExpressionFolder = "sounds/tool/expressions/";
inline constexpr const char* kPopupHook = "popup";

// The bar fills in 250 steps of 0.004, and the step after a full bar finishes the tool. A
// step is this much finger travel over the target, in design points, whatever the rate of
// move events: rubbing at an ordinary 300 points a second finishes a tool in 3 s
// (251 x 3.6 = 903.6 points). A still finger gives nothing.
inline constexpr double kProgressPerMove = 0.004;
inline constexpr float kTravelPerStep = 3.6f;
inline constexpr float kGlideHome = 0.2f;
inline constexpr const char* kCompletion = "sounds/completion.mp3";

} // namespace spa
