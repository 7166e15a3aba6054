// The spa's steps, in the order the child meets them.
#include "game/activities/spa/SpaTable.h"

namespace spa {

namespace {
constexpr const char* kHighlight[] = {"shampo", "shower", "towel", "brush", "brush1", "droper"};
constexpr int kPickUp = 185;
constexpr int kBrushPickUp = 475;

// A finished bath tool goes back on the counter, the puppy cheers, and the next tool asks
// to be picked 1.5 s later.
Script bathToolDone(int slot, const char* inHand, const char* shelf) {
    return {hide(inHand), show(shelf), hook(kExpressionHook), wait(1.5f), loop(kHighlight[slot + 1]),
            enable(slot + 1)};
}
} // namespace

const std::vector<RubTool>& rubTools() {
    static const std::vector<RubTool> tools = {
        {.slot = 0, .shelf = "shampo", .inHand = "shampo1", .highlight = kHighlight[0], .pickFrame = kPickUp,
         .target = "dummy", .hintAtTarget = false, .emitters = {"dropPart", "bubble"},
         .sound = "sounds/tool/drop.mp3", .perMove = {{Face::Soap, +1}}, .finals = {{Face::Soap, 255}},
         .rest = {203, 94}, .done = bathToolDone(0, "shampo1", "shampo")},
        {.slot = 1, .shelf = "shower", .inHand = "shower1", .highlight = kHighlight[1], .pickFrame = kPickUp,
         .target = "dummy", .hintAtTarget = false, .emitters = {"showerParticles"},
         .sound = "sounds/tool/shower.mp3", .perMove = {{Face::Soap, -1}, {Face::Drop, +1}},
         .finals = {{Face::Soap, 0}, {Face::Drop, 255}}, .rest = {415, 68},
         .done = bathToolDone(1, "shower1", "shower")},
        {.slot = 2, .shelf = "towel", .inHand = "towel1", .highlight = kHighlight[2], .pickFrame = kPickUp,
         .target = "dummy", .hintAtTarget = false, .emitters = {"bubble"}, .sound = "sounds/tool/towel.mp3",
         .perMove = {{Face::Drop, -1}}, .finals = {{Face::Drop, 0}}, .rest = {535, 55},
         .done = bathToolDone(2, "towel1", "towel")},
        // The brush goes back into its cup after the cheer, then the ear drops are offered.
        {.slot = 4, .shelf = "brush1", .inHand = nullptr, .highlight = kHighlight[4], .pickFrame = kBrushPickUp,
         .target = "teethDummy", .hintAtTarget = true, .emitters = {"toothPart"},
         .sound = "sounds/tool/teethbrush.mp3", .perMove = {{Face::Teeth, -1}}, .finals = {{Face::Teeth, 0}},
         .rest = {693, 165},
         .done = {hook(kExpressionHook), wait(1.5f), play("brushOut"), wait(2), loop(kHighlight[5]),
                  enable(kDropperSlot)}},
    };
    return tools;
}

const Script& brushInScript() {
    static const Script s = {wait(0.3f), play("brushIn"), wait(1.5f), loop(kHighlight[4]), enable(4)};
    return s;
}

// 0.4 + 5 + 1 + 1.5 s after the bottle reached the ear, the popup.
const Script& earDropScript() {
    static const Script s = {
        wait(0.4f), play("dropMove"), soundLoop("sounds/tool/drop.mp3"),
        wait(5), hook(kExpressionHook),
        wait(1), wait(1.5f),
        sound("sounds/star-particles-2.mp3"), sound("sounds/congratulation.mp3"), hook(kPopupHook),
    };
    return s;
}

std::string expressionFile(long draw) {
    long n = draw % kExpressions;
    if (n < 0) n += kExpressions;
    return "sounds/tool/expressions/" + std::to_string(n) + ".mp3";
}

} // namespace spa
