// The doctor's check-up, one row per step: what is touched, what is dragged where, and the
// timed script each step sets off. The machine in game/activities/steps/ runs it.
#include "game/activities/treatment/TreatmentSteps.h"

using namespace steps;
using tw::Vec2;

namespace treatment {

namespace {

constexpr Vec2 kOnPuppy(530, 175);  // the hint while an instrument is carried to the puppy
constexpr const char* kPuppy = "dummy";
constexpr const char* kDog1Bandage = "dogs/dog1/centreBone2/bandage";
constexpr const char* kDog2Bandage = "dogs/dog2/centreBone/bandage";
constexpr const char* kKnife1 = "sounds/tool/knife1.mp3";

constexpr const char* kBonePath[kBones] = {"working/bone1", "working/bone2", "working/bone3", "working/bone4",
                                           "working/bone5"};
constexpr const char* kBoneLoop[kBones] = {"bone1", "bone2", "bone3", "bone4", "bone5"};
constexpr const char* kBoneMove[kBones] = {"boneMove1", "boneMove2", "boneMove3", "boneMove4", "boneMove5"};

// A bone is picked to the selection sound without stopping the others, ends the touch's
// handling at once, is the only one that follows the finger, and slides home with touches
// still accepted.
constexpr Rules kBoneRules{.stopEffectsOnPick = false,
                           .pickEndsTouch = true,
                           .onlyLastPicked = true,
                           .stopSparkWhileDragging = true,
                           .releaseClosesGate = false,
                           .homeFromScene = true,
                           .soundBeforePick = true};

// A tap on a selector or a shelf button, which look inactive until offered, or on the
// syringe itself.
Step tap(int slot, const char* touched, bool onShelf, Script start, Script script, const char* runsOn,
         const char* prompt, bool greyed = true) {
    return {.slot = slot,
            .kind = Kind::Tap,
            .touched = touched,
            .hitInParent = onShelf,
            .start = std::move(start),
            .script = std::move(script),
            .runsOn = runsOn,
            .prompt = prompt,
            .greyedUntilOffered = greyed};
}

// An instrument carried to the puppy: lifted at a pose frame, back to `home` and its loop
// when let go short.
Step instrument(int slot, const char* item, int liftedFrame, Vec2 home, const char* waitingLoop, const char* prompt,
                Script script) {
    return {.slot = slot,
            .kind = Kind::Drag,
            .touched = item,
            .target = kPuppy,
            .start = {frame(kMain, liftedFrame)},
            .hint = kOnPuppy,
            .home = home,
            .restore = {loop(kMain, waitingLoop)},
            .script = std::move(script),
            .prompt = prompt};
}

// After the last piece: the whole bone, then the board goes and the bandage comes.
Script boneFinale() {
    return {sound("sounds/completion.mp3"), hide("working/boneShadow"), burst(), voice(), wait(2), hide("working"),
            wait(2), play(kMain, "bandageIn"), wait(2), loop(kMain, "blink"), enable(10)};
}

Step bone(int i) {
    Script script = {play(kBoard, kBoneMove[i]), sound("sounds/tool/bone-fine.mp3"), wait(1.5f)};
    Script next = i + 1 < kBones ? Script{voice(), burst(), loop(kBoard, kBoneLoop[i + 1]), enableSub(i + 1)}
                                 : boneFinale();
    script.insert(script.end(), next.begin(), next.end());
    return {.slot = i,
            .set = Set::Sub,
            .kind = Kind::Drag,
            .touched = kBonePath[i],
            .target = "working/boneShadow",
            .start = {frame(kBoard, kBoneFrames[i])},
            .hint = kBoneHints[i],
            .restore = {loop(kBoard, kBoneLoop[i])},
            .script = std::move(script),
            .runsOn = kOnLayer,
            .rules = &kBoneRules,
            .prompt = "sounds/coach/bone.mp3"};
}

Table build() {
    Table t;
    t.push_back(tap(0, "select1", false, {stopActions("select1")},
                    {wait(0.5f), play(kDogs, "dog1"), wait(1.5f), play(kMain, "gridIn"), wait(2), pulse("grid/btn1"),
                     enable(1)},
                    nullptr, "sounds/coach/bubble.mp3"));
    t.push_back(tap(1, "grid/btn1", true, {stopActions("grid/btn1")},
                    {wait(0.5f), play(kMain, "meterIn"), wait(1.5f), loop(kMain, "meterBlink"), enable(2)},
                    "thermometer", "sounds/coach/meterBtn.mp3"));
    t.push_back(instrument(2, "thermometer", 560, {610, 110}, "meterBlink", "sounds/coach/meter.mp3",
                           {wait(0.4f), play(kMain, "meterMove"), soundLoop("sounds/tool/Thermometer.mp3"), wait(5),
                            celebrate(), wait(1), pulse("grid/btn2"), enable(3)}));
    t.push_back(tap(3, "grid/btn2", true, {stopActions("grid/btn2")},
                    {wait(0.5f), play(kMain, "xrayIn"), wait(1.5f), loop(kMain, "xrayBlink"), enable(4)}, "xray",
                    "sounds/coach/xrayBtn.mp3"));
    t.push_back(instrument(4, "xray", 905, {580, 44}, "xrayBlink", "sounds/coach/xray.mp3",
                           {wait(0.4f), play(kMain, "xrayMove"), soundLoop("sounds/tool/x-ray.mp3"), wait(7),
                            celebrate(), wait(1), pulse("grid/btn3"), enable(5)}));
    t.push_back(tap(5, "grid/btn3", true, {stopActions("grid/btn3")},
                    {wait(0.5f), play(kMain, "scopeIn"), wait(1.5f), loop(kMain, "scopeBlink"), enable(6)}, "scope",
                    "sounds/coach/scopeBtn.mp3"));
    t.push_back(instrument(6, "scope", 1270, {445, 14}, "scopeBlink", "sounds/coach/scope.mp3",
                           {wait(0.4f), play(kMain, "scopeMove"), soundLoop("sounds/tool/stethoscope.mp3"), wait(8.5f),
                            celebrate(), wait(1), pulse("grid/btn4"), enable(7)}));
    t.push_back(tap(7, "grid/btn4", true, {stopActions("grid/btn4")},
                    {wait(0.5f), play(kMain, "injIn"), wait(1.5f), hint(625, 190), enable(8)}, "injection",
                    "sounds/coach/injectionBtn.mp3"));
    // The syringe is tapped to fill it, then carried to the puppy.
    t.push_back(tap(8, "injection", false, {frame(kMain, 120), placeHint(530, 175)},
                    {wait(0.4f), play(kMain, "sringe"), soundLoop(kKnife1), wait(2.5f), celebrate(), wait(1),
                     loop(kMain, "handP1"), enable(9)},
                    "injection", "sounds/coach/injectionFill.mp3", false));
    t.push_back(instrument(9, "injection", 285, {595, 137}, "handP1", "sounds/coach/injection.mp3",
                           {wait(0.4f), play(kMain, "injectionApply"), sound("sounds/tool/injection.mp3"), wait(3.5f),
                            celebrate(), wait(2), show("working"), show("working/boneShadow"), wait(2),
                            loop(kBoard, kBoneLoop[0]), enableSub(0)}));
    for (int i = 0; i < kBones; ++i) t.push_back(bone(i));
    t.push_back(instrument(10, "bandage", 1645, {620, 85}, "blink", "sounds/coach/bandage.mp3",
                           {wait(0.4f), play(kMain, "apply"), soundLoop("sounds/tool/bandage-apply.mp3"), wait(1),
                            show(kDog1Bandage), show(kDog2Bandage), celebrate(), wait(2), endRound()}));
    // The second patient: the board back at its start, the newcomer without a bandage.
    t.push_back(tap(11, "select2", false, {stopActions("select2"), frame(kBoard, 0), hide(kDog2Bandage)},
                    {wait(0.4f), play(kDogs, "dog2"), soundLoop(kKnife1), wait(2), celebrate(), wait(1),
                     pulse("grid/btn1"), enable(1)},
                    "injection", "sounds/coach/nextPuppy.mp3"));
    return t;
}

// The puppies and the bone board run their own files' timelines, posed at frame 0; the
// bandages wait for the end of a check-up, the board for the end of the injection.
Script setUp() {
    return {pose(kDogs, "Level3Dogs.csb"),
            pose("dogs/dog1", "Level3_Dog1.csb"),
            pose("dogs/dog2", "Level3_Dog2.csb"),
            loop("dogs/dog1", "ani1"),
            loop("dogs/dog2", "ani1"),
            pose(kBoard, "Level3_Working.csb"),
            zOrder("handP", 1),
            hide(kDog1Bandage),
            hide(kDog2Bandage),
            hide("working"),
            hide("working/boneFull"),
            show("working/boneShadow")};
}

} // namespace

const RoomTable& table() {
    static const RoomTable room = {.voiceFolder = kVoiceFolder,
                                   .setUp = setUp(),
                                   .steps = build(),
                                   .rounds = 2,
                                   .betweenRounds = {pulse("select2"), enable(11)}};
    return room;
}

} // namespace treatment
