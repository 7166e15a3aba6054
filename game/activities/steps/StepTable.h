#pragma once
// What a room is made of, as data: the operations its scripts are written in, its steps
// (tap, drag, rub), how many rounds it plays before the popup, and what it looks like
// before the child's first touch. StepMachine.h runs it.
#include <optional>
#include <vector>

#include "engine/base/Geometry.h"

namespace steps {

// --- script operations ---

// One timed operation. Scripts are plain lists: a delay waits, everything between two delays
// runs at the same moment in the order given. Node names are paths below the scene file's
// root ("grid/btn1", "working1/egg"), or a name the room handed in (StepMachine::addNode);
// timelines are named by the node they run on ("main" is the scene file's own).
struct Op {
    enum class Code : unsigned char {
        Delay,        // value seconds
        Glide,        // the node the script runs on moves to `at` in `value` seconds
        Play,         // timeline `name` plays `anim` once
        Loop,         // ... looped
        Frame,        // timeline `name` shows frame `value` and pauses there
        Pose,         // node `name` runs the timeline of scene file `anim`, at frame 0, paused
        Animate,      // node `name` runs the timeline of scene file `anim` as it stands
        Sound,        // effect `name` once
        SoundLoop,    // effect `name` looped, until the next stop of every effect
        Celebrate,    // celebrateStep()
        Voice,        // voiceClip(): a random praise without stopping the effects
        Burst,        // restarts `bigBurst` where it stands
        Pulse,        // the endless pulse on node `name`
        StopActions,  // stops every action of node `name` (ends its pulse)
        Show,
        Hide,
        Remove,       // node `name` leaves the tree (last in a script it runs itself)
        Opacity,      // node `name` to opacity `value`
        ZOrder,       // node `name` to local z-order `value`
        Picture,      // sprite `name` shows the image `anim`
        Hint,         // the hint hand to `at`, shown
        PlaceHint,    // the hint hand to `at`, left hidden
        HintOn,       // the hint hand to where node `name` stands, shown
        ShowHint,     // the hint hand shown where it is
        HideHint,
        Restart,      // the particle emitter `name` starts again
        Stop,         // the particle emitter `name` stops
        Enable,       // offers tool step `value`
        EnableSub,    // offers sub-step `value` (the doctor's bones, the wardrobe)
        EndRound,     // a round is over: the next one is offered, or after the last the popup
        Hook,         // the room's hook `name`
    };
    Code code;
    const char* name = nullptr;
    const char* anim = nullptr;
    float value = 0;
    tw::Vec2 at{};
};

using Script = std::vector<Op>;

// The node a script runs on (a flight, a tool gliding home), for Show, Hide and Remove.
inline constexpr const char* kItself = "@";
// Script target meaning the layer itself (stopped with the layer's actions on the way out).
inline constexpr const char* kOnLayer = ".";
// The scene file's own timeline.
inline constexpr const char* kMain = "main";

// Readable constructors for the tables.
inline Op wait(float seconds) { return {Op::Code::Delay, nullptr, nullptr, seconds}; }
inline Op glide(float x, float y, float seconds) { return {Op::Code::Glide, nullptr, nullptr, seconds, {x, y}}; }
inline Op play(const char* timeline, const char* anim) { return {Op::Code::Play, timeline, anim}; }
inline Op loop(const char* timeline, const char* anim) { return {Op::Code::Loop, timeline, anim}; }
inline Op frame(const char* timeline, int f) { return {Op::Code::Frame, timeline, nullptr, float(f)}; }
inline Op pose(const char* node, const char* file) { return {Op::Code::Pose, node, file}; }
inline Op animate(const char* node, const char* file) { return {Op::Code::Animate, node, file}; }
inline Op sound(const char* file) { return {Op::Code::Sound, file}; }
inline Op soundLoop(const char* file) { return {Op::Code::SoundLoop, file}; }
inline Op celebrate() { return {Op::Code::Celebrate}; }
inline Op voice() { return {Op::Code::Voice}; }
inline Op burst() { return {Op::Code::Burst}; }
inline Op pulse(const char* node) { return {Op::Code::Pulse, node}; }
inline Op stopActions(const char* node) { return {Op::Code::StopActions, node}; }
inline Op show(const char* node) { return {Op::Code::Show, node}; }
inline Op hide(const char* node) { return {Op::Code::Hide, node}; }
inline Op discard(const char* node) { return {Op::Code::Remove, node}; }
inline Op opacity(const char* node, int value) { return {Op::Code::Opacity, node, nullptr, float(value)}; }
inline Op zOrder(const char* node, int z) { return {Op::Code::ZOrder, node, nullptr, float(z)}; }
inline Op picture(const char* sprite, const char* image) { return {Op::Code::Picture, sprite, image}; }
inline Op hint(float x, float y) { return {Op::Code::Hint, nullptr, nullptr, 0, {x, y}}; }
inline Op placeHint(float x, float y) { return {Op::Code::PlaceHint, nullptr, nullptr, 0, {x, y}}; }
inline Op hintOn(const char* node) { return {Op::Code::HintOn, node}; }
inline Op showHint() { return {Op::Code::ShowHint}; }
inline Op hideHint() { return {Op::Code::HideHint}; }
inline Op restart(const char* emitter) { return {Op::Code::Restart, emitter}; }
inline Op stop(const char* emitter) { return {Op::Code::Stop, emitter}; }
inline Op enable(int step) { return {Op::Code::Enable, nullptr, nullptr, float(step)}; }
inline Op enableSub(int sub) { return {Op::Code::EnableSub, nullptr, nullptr, float(sub)}; }
inline Op endRound() { return {Op::Code::EndRound}; }
inline Op hook(const char* name) { return {Op::Code::Hook, name}; }

// --- steps ---

//   Tap   touched while offered: started at once, its script runs.
//   Drag  picked, carried, dropped on its target (or let go and sent home).
//   Rub   a drag whose tool must be rubbed over its target until a bar is full.
enum class Kind : unsigned char { Tap, Drag, Rub };

// Which pair of flags a row uses: the tools' (the frame's intro offers entry 0 there), or a
// second set for sub-steps that work apart from the tools (the doctor's bones).
enum class Set : unsigned char { Tool, Sub };

// How a row's pick, follow and release behave. The defaults are the tools'.
struct Rules {
    bool stopEffectsOnPick = true;
    bool pickEndsTouch = false;        // no later row is tested on the touch that picked
    bool onlyLastPicked = false;       // of its set, only the row picked last follows / is released
    bool stopSparkWhileDragging = false;
    bool releaseClosesGate = true;     // touches stay out while the item slides home
    bool homeFromScene = false;        // home is where the scene file put the item, not `home`
    bool soundBeforePick = false;      // the selection sound comes before the pick actions
    bool gateBeforeStop = false;       // on release the gate shuts before the effects stop
    bool toFinger = false;             // picked, the item jumps under the finger at once
    bool tapDrops = false;             // pressed and lifted within kTapSlop: dropped on the target
    bool stayOffered = false;          // a drop does not withdraw the step: it may be done again
    bool flies = false;                // dropped, a copy of the item runs the script (and goes
                                       // at its end); the item itself hides and goes home
    float slideHome = 0.2f;            // seconds a released item takes to get home
};
inline constexpr Rules kToolRules{};

// A rubbing tool: over its target every kTravelPerStep points of finger travel fill the
// bar by kProgressPerMove and change the puppy a little; the step after a full bar is done.
struct Rub {
    struct Fade {
        const char* node;
        int delta;                     // opacity change of each step (of 255)
    };
    const char* bar;                   // shown while the tool works
    const char* inner;                 // its horizontal scale is the progress, 0 to 1
    std::vector<const char*> emitters; // started together on the target; the first tells if they run
    const char* sound;                 // looped while the tool works, once per drag
    std::vector<Fade> perStep;
    Script finished;                   // at once when the bar is done (before the glide home)
};

struct Step {
    int slot = 0;                    // index into the set's flags
    Set set = Set::Tool;
    Kind kind = Kind::Tap;
    const char* touched = nullptr;   // the node a touch must hit
    bool hitInParent = false;        // test the touch in the touched node's parent's space
    const char* dragged = nullptr;   // drag: the item under the finger (null: the touched node)
    const char* target = nullptr;    // drag: what the item must meet
    Script start = {};                  // tap: start actions; drag: pick actions (all at once)
    std::optional<tw::Vec2> hint = {};  // drag: the hint hand shown there on pick
    tw::Vec2 home{};                 // drag: where a released item slides back to
    Script back = {};                   // drag: at once once it is home, finished or let go
    Script restore = {};                // drag: then, when let go: the step is offered again
    Script letGo = {};                  // drag: at once when the finger leaves the item
    Script script = {};                 // tap: run on start; drag: run on drop
    const char* runsOn = nullptr;    // node the script runs on; null: touched (tap) / dragged (drag)
    const Rules* rules = &kToolRules;
    const Rub* rub = nullptr;        // Kind::Rub
    // What the coach says when the child has let this step wait (a clip in the game's voice).
    const char* prompt = nullptr;
    // The touched node (a selector, a shelf button) is drawn greyed while the step is not
    // offered, so a child sees which one works.
    bool greyedUntilOffered = false;
};

using Table = std::vector<Step>;

// A whole room: its look before the first touch, its steps and its rounds.
struct RoomTable {
    const char* voiceFolder;         // celebrateStep's clips: + n + ".mp3", n = 0..8
    Script setUp = {};               // at once once the scene file is loaded: poses, hidden, z-order
    Table steps = {};
    int rounds = 1;                  // the popup follows the last
    Script betweenRounds = {};       // at once after each round but the last
};

inline constexpr int kSlots = 64;    // flags of each set
// How a selector or shelf button not offered yet is drawn: tinted down and a little faded.
inline constexpr unsigned char kGreyTint = 150, kGreyOpacity = 170;
inline constexpr float kTapSlop = 12;
inline constexpr int kVoiceClips = 9;
inline constexpr double kProgressPerMove = 0.004;
inline constexpr float kTravelPerStep = 3.6f;

} // namespace steps
