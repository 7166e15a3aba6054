#pragma once
// The spa's six steps as data: the four rubbing tools (shampoo, shower, towel, tooth
// brush), the tap that brings in the brush, and the ear drops.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/activities/spa/SpaScript.h"

namespace spa {

// What a rubbing tool changes on the puppy, one opacity step (of 255) per move.
enum class Face : std::uint8_t { Soap, Drop, Teeth };
inline constexpr int kFaces = 3;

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
    const char* highlight;       // the loop that offers the tool
    int pickFrame;               // the scene timeline waits there while the tool is held
    const char* target;          // what the dragged tool must meet
    bool hintAtTarget;           // the hint hand moves to the target (else stays where it is)
    std::vector<const char*> emitters;  // the first decides whether they all restart
    const char* sound;           // looped while the tool works
    std::vector<FaceStep> perMove;
    std::vector<FaceFinal> finals;
    tw::Vec2 rest;               // where it glides back to
    Script done;                 // after the glide home of a finished step
};

const std::vector<RubTool>& rubTools();

// The brush is brought in by a tap on its cup.
inline constexpr int kBrushTapSlot = 3;
inline constexpr const char* kBrushCup = "brush";
const Script& brushInScript();

// The ear drops: dragged until the bottle meets the ear, no bar.
inline constexpr int kDropperSlot = 5;
inline constexpr const char* kDropper = "droper";
inline constexpr const char* kEar = "droper1";
inline constexpr const char* kDropperLoop = "droper";
inline constexpr int kDropperFrame = 620;
inline constexpr tw::Vec2 kDropperHint{715, 380};
inline constexpr tw::Vec2 kDropperRest{863, 90};
inline constexpr const char* kDropperStops = "bubble";  // stopped when the bottle is let go early
const Script& earDropScript();

inline constexpr double kProgressPerMove = 0.004;
inline constexpr float kGlideHome = 0.2f;
inline constexpr int kExpressions = 9;
inline constexpr const char* kSelection = "sounds/selection.mp3";
inline constexpr const char* kCompletion = "sounds/completion.mp3";

// The expression clip for a draw of the 48-bit generator: "sounds/tool/expressions/"
// n ".mp3", n = draw modulo 9.
std::string expressionFile(long draw);

// Hooks the scripts call.
inline constexpr const char* kExpressionHook = "expression";
inline constexpr const char* kPopupHook = "popup";

} // namespace spa
