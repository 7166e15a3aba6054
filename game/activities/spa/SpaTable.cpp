// The spa's steps, in the order the child meets them.
#include "game/activities/spa/SpaTable.h"

using namespace steps;

namespace spa {

namespace {
constexpr const char* kHighlight[] = {"shampo", "shower", "towel", "brush", "brush1", "droper"};
constexpr int kPickUp = 185;
constexpr int kBrushPickUp = 475;
constexpr int kDropperPickUp = 620;

// The puppy cheers, and the next tool asks to be picked 1.5 s later.
Script cheerThenOffer(int next) { return {celebrate(), wait(1.5f), loop(kMain, kHighlight[next]), enable(next)}; }
} // namespace

const std::vector<RubTool>& rubTools() {
    static const std::vector<RubTool> tools = {
        {.slot = 0, .shelf = "shampo", .inHand = "shampo1", .highlight = kHighlight[0], .pickFrame = kPickUp,
         .target = "dummy", .hintAtTarget = false, .emitters = {"dropPart", "bubble"},
         .sound = "sounds/tool/drop.mp3", .perMove = {{Face::Soap, +1}}, .finals = {{Face::Soap, 255}},
         .rest = {203, 94}, .done = cheerThenOffer(1)},
        {.slot = 1, .shelf = "shower", .inHand = "shower1", .highlight = kHighlight[1], .pickFrame = kPickUp,
         .target = "dummy", .hintAtTarget = false, .emitters = {"showerParticles"},
         .sound = "sounds/tool/shower.mp3", .perMove = {{Face::Soap, -1}, {Face::Drop, +1}},
         .finals = {{Face::Soap, 0}, {Face::Drop, 255}}, .rest = {415, 68}, .done = cheerThenOffer(2)},
        {.slot = 2, .shelf = "towel", .inHand = "towel1", .highlight = kHighlight[2], .pickFrame = kPickUp,
         .target = "dummy", .hintAtTarget = false, .emitters = {"bubble"}, .sound = "sounds/tool/towel.mp3",
         .perMove = {{Face::Drop, -1}}, .finals = {{Face::Drop, 0}}, .rest = {548, 55}, .done = cheerThenOffer(3)},
        // After the cheer the brush goes back into its cup, then the ear drops are offered.
        {.slot = 4, .shelf = "brush1", .inHand = nullptr, .highlight = kHighlight[4], .pickFrame = kBrushPickUp,
         .target = "teethDummy", .hintAtTarget = true, .emitters = {"toothPart"},
         .sound = "sounds/tool/teethbrush.mp3", .perMove = {{Face::Teeth, -1}}, .finals = {{Face::Teeth, 0}},
         .rest = {693, 165},
         .done = {celebrate(), wait(1.5f), play(kMain, "brushOut"), wait(2), loop(kMain, kHighlight[5]), enable(5)}},
    };
    return tools;
}

const Table& guidedSteps() {
    static const Table table = {
        // Step 3: a tap on the cup brings the brush out.
        {.slot = 3, .kind = Kind::Tap, .touched = "brush",
         .script = {wait(0.3f), play(kMain, "brushIn"), wait(1.5f), loop(kMain, kHighlight[4]), enable(4)}},
        // Step 5: reaching the ear is enough; 0.4 + 5 + 1 + 1.5 s later the popup opens.
        {.slot = 5, .kind = Kind::Drag, .touched = "droper", .target = "droper1",
         .start = {frame(kMain, kDropperPickUp)}, .hint = tw::Vec2{715, 380}, .home = {863, 90},
         .restore = {loop(kMain, kHighlight[5])},
         .script = {wait(0.4f), play(kMain, "dropMove"), soundLoop("sounds/tool/drop.mp3"), wait(5), celebrate(),
                    wait(1), wait(1.5f), sound("sounds/star-particles-2.mp3"), sound("sounds/congratulation.mp3"),
                    hook(kPopupHook)}},
    };
    return table;
}

} // namespace spa
