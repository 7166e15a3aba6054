// The spa's six steps, in the order the child meets them. Each bath tool is picked from the
// counter, dragged onto the puppy and rubbed there until the bar is full: every 3.6 points
// of finger travel over the target fill it by 0.004 (rubbing at an ordinary 300 points a
// second finishes a tool in about 3 s) and change the puppy a little; the tool glides
// home, the puppy cheers and the next tool is offered.
#include "game/activities/spa/SpaTable.h"

using namespace steps;

namespace spa {

namespace {
constexpr const char* kHighlight[] = {"shampo", "shower", "towel", "brush", "brush1", "droper"};
constexpr int kPickUp = 185;
constexpr int kBrushPickUp = 475;
constexpr int kDropperPickUp = 620;
constexpr const char* kCompletion = "sounds/completion.mp3";
constexpr const char* kFaceSoap = "dog/centreBone2/faceBone2/faceSoap";
constexpr const char* kFaceDrop = "dog/centreBone2/faceBone2/faceDrop";
constexpr const char* kTeeth = "teethDummy";

const Rub kShampoo{.bar = "bar", .inner = "bar/inner", .emitters = {"shampo1/dropPart", "bubble"},
                   .sound = "sounds/tool/drop.mp3", .perStep = {{kFaceSoap, +1}},
                   .finished = {opacity(kFaceSoap, 255), sound(kCompletion), burst()}};
const Rub kShower{.bar = "bar", .inner = "bar/inner", .emitters = {"shower1/showerParticles"},
                  .sound = "sounds/tool/shower.mp3", .perStep = {{kFaceSoap, -1}, {kFaceDrop, +1}},
                  .finished = {opacity(kFaceSoap, 0), opacity(kFaceDrop, 255), sound(kCompletion), burst()}};
const Rub kTowel{.bar = "bar", .inner = "bar/inner", .emitters = {"bubble"}, .sound = "sounds/tool/towel.mp3",
                 .perStep = {{kFaceDrop, -1}}, .finished = {opacity(kFaceDrop, 0), sound(kCompletion), burst()}};
const Rub kBrush{.bar = "bar", .inner = "bar/inner", .emitters = {"toothPart"}, .sound = "sounds/tool/teethbrush.mp3",
                 .perStep = {{kTeeth, -1}}, .finished = {opacity(kTeeth, 0), sound(kCompletion), burst()}};

// The puppy cheers, and the next tool asks to be picked 1.5 s later.
Script cheerThenOffer(int next) { return {celebrate(), wait(1.5f), loop(kMain, kHighlight[next]), enable(next)}; }

// A bath tool on the counter: a copy of it follows the finger, and is put back on the
// counter once home, finished or let go early (which offers the same tool again).
Step bathTool(int slot, const char* copy, const Rub& rub, tw::Vec2 rest, const char* prompt) {
    const char* tool = kHighlight[slot];
    return {.slot = slot,
            .kind = Kind::Rub,
            .touched = tool,
            .dragged = copy,
            .target = "dummy",
            .start = {frame(kMain, kPickUp), showHint(), hide(tool), show(copy)},
            .home = rest,
            .back = {hide(copy), show(tool)},
            .restore = {loop(kMain, tool)},
            .script = cheerThenOffer(slot + 1),
            .rub = &rub,
            .prompt = prompt};
}
} // namespace

const RoomTable& table() {
    static const RoomTable room = {
        .voiceFolder = kExpressionFolder,
        .setUp = {hide("shampo1"), hide("shower1"), hide("towel1"), hide("bar"), zOrder("bar", 1),
                  opacity(kFaceSoap, 0), opacity(kFaceDrop, 0), stop("shampo1/dropPart"),
                  stop("shower1/showerParticles"), stop("bubble"), stop("toothPart")},
        .steps =
            {
                bathTool(0, "shampo1", kShampoo, {203, 94}, "sounds/coach/shampoo.mp3"),
                bathTool(1, "shower1", kShower, {415, 68}, "sounds/coach/shower.mp3"),
                bathTool(2, "towel1", kTowel, {548, 55}, "sounds/coach/towel.mp3"),
                // A tap on the cup brings the brush out.
                {.slot = 3, .kind = Kind::Tap, .touched = "brush",
                 .script = {wait(0.3f), play(kMain, "brushIn"), wait(1.5f), loop(kMain, kHighlight[4]), enable(4)},
                 .prompt = "sounds/coach/brushCup.mp3"},
                // The brush itself follows the finger; the hint points at the dirty teeth.
                // After the cheer it goes back into its cup, then the ear drops are offered.
                {.slot = 4, .kind = Kind::Rub, .touched = "brush1", .target = kTeeth,
                 .start = {frame(kMain, kBrushPickUp), hintOn(kTeeth)}, .home = {693, 165},
                 .restore = {loop(kMain, kHighlight[4])},
                 .script = {celebrate(), wait(1.5f), play(kMain, "brushOut"), wait(2), loop(kMain, kHighlight[5]),
                            enable(5)},
                 .rub = &kBrush,
                 .prompt = "sounds/coach/brush.mp3"},
                // Reaching the ear is enough; 0.4 + 5 + 1 + 1.5 s later the popup opens.
                {.slot = 5, .kind = Kind::Drag, .touched = "droper", .target = "droper1",
                 .start = {frame(kMain, kDropperPickUp)}, .hint = tw::Vec2{715, 380}, .home = {863, 90},
                 .restore = {loop(kMain, kHighlight[5])}, .letGo = {stop("bubble")},
                 .script = {wait(0.4f), play(kMain, "dropMove"), soundLoop("sounds/tool/drop.mp3"), wait(5),
                            celebrate(), wait(1), wait(1.5f), endRound()},
                 .prompt = "sounds/coach/drops.mp3"},
            },
    };
    return room;
}

} // namespace spa
