#pragma once
// The guided-step machine of the kitchen and the doctor's: a meal (or a check-up) is a
// table of steps, each a tap or a drag, and every step's effect is a script of timed
// operations. One small interpreter runs any table; an activity only adds its table, the
// timelines and nodes the scripts name, and a hook or two for what is truly its own.
//
//   Tap step   touch began on the touched node while its entry is enabled: effects stop,
//              the selection sound plays, the entry is cleared, the start actions run at
//              once and the script runs as an action sequence.
//   Drag step  pick (touch began on the touched node): effects stop, the pick actions run,
//              the selection sound plays, the item is held and the hint may show; the
//              entry stays enabled.
//              follow (touch moved): the held item goes to the finger; the first move on
//              which its box meets the target's is the drop: hint hidden, entry and hold
//              cleared, the drop script runs. The item is not snapped anywhere.
//              release (touch ended or cancelled while still held): effects stop, the gate
//              shuts, the hint hides, the item slides home in 0.2 s, then the restore
//              actions run and the gate opens again. The step stays enabled. An item
//              picked up again during its slide stops sliding and skips the restore; so
//              does one that has been dropped since.
//
// The finger that picked an item is the only one that moves, drops or releases it (the
// layer's grip); while it holds one, other fingers pick nothing, though they may still
// tap. A step is marked begun on its tap or its first pick, so that the frame's intro
// hooks never offer it again.
//
// Hit tests take P in the layer's space and apply the one hit rule (nodeops::takesTouch)
// in the node's parent's coordinates (scene files lay their trees out in the layer's
// coordinates); a row marked hitInParent converts the touch into the parent's space first
// (shelf buttons). Drops test the item's box against the target's touch area
// (nodeops::meets), each in its own parent's coordinates.
//
// Every step is tested in table order, independently of the others (no early return),
// unless its rules say a pick ends the touch.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace tw {
class Node;
class Timeline;
class Touch;
} // namespace tw

class ActivityScene;

namespace steps {

// --- script operations ---

// One timed operation. Scripts are plain lists: a delay waits, everything between two delays
// runs at the same moment in the order given. Node names are paths below the scene file's
// root ("grid/btn1", "working1/egg"); timeline names are the keys the activity registered.
struct Op {
    enum class Code : unsigned char {
        Delay,        // value seconds
        Play,         // timeline `name` plays `anim` once
        Loop,         // ... looped
        Frame,        // timeline `name` shows frame `value` and pauses there
        Sound,        // effect `name` once
        SoundLoop,    // effect `name` looped, until the next stop of every effect
        Celebrate,    // celebrateStep()
        Voice,        // voiceClip(): a random praise without stopping the effects
        Burst,        // restarts `bigBurst` where it stands
        Pulse,        // the endless pulse on node `name`
        StopActions,  // stops every action of node `name` (ends its pulse)
        Show,
        Hide,
        Opacity,      // node `name` to opacity `value`
        Hint,         // `handHint` to `at`, shown
        PlaceHint,    // `handHint` to `at`, left hidden
        HideHint,
        Restart,      // the particle emitter `name` starts again
        Enable,       // sets toolEnabled[value]
        EnableSub,    // sets the sub-step entry value (treatment's bones)
        Hook,         // the activity's hook `name`
    };
    Code code;
    const char* name = nullptr;
    const char* anim = nullptr;
    float value = 0;
    tw::Vec2 at{};
};

using Script = std::vector<Op>;

// Readable constructors for the tables.
inline Op wait(float seconds) { return {Op::Code::Delay, nullptr, nullptr, seconds}; }
inline Op play(const char* timeline, const char* anim) { return {Op::Code::Play, timeline, anim}; }
inline Op loop(const char* timeline, const char* anim) { return {Op::Code::Loop, timeline, anim}; }
inline Op frame(const char* timeline, int f) { return {Op::Code::Frame, timeline, nullptr, float(f)}; }
inline Op sound(const char* file) { return {Op::Code::Sound, file}; }
inline Op soundLoop(const char* file) { return {Op::Code::SoundLoop, file}; }
inline Op celebrate() { return {Op::Code::Celebrate}; }
inline Op voice() { return {Op::Code::Voice}; }
inline Op burst() { return {Op::Code::Burst}; }
inline Op pulse(const char* node) { return {Op::Code::Pulse, node}; }
inline Op stopActions(const char* node) { return {Op::Code::StopActions, node}; }
inline Op show(const char* node) { return {Op::Code::Show, node}; }
inline Op hide(const char* node) { return {Op::Code::Hide, node}; }
inline Op opacity(const char* node, int value) { return {Op::Code::Opacity, node, nullptr, float(value)}; }
inline Op hint(float x, float y) { return {Op::Code::Hint, nullptr, nullptr, 0, {x, y}}; }
inline Op placeHint(float x, float y) { return {Op::Code::PlaceHint, nullptr, nullptr, 0, {x, y}}; }
inline Op hideHint() { return {Op::Code::HideHint}; }
inline Op restart(const char* emitter) { return {Op::Code::Restart, emitter}; }
inline Op enable(int step) { return {Op::Code::Enable, nullptr, nullptr, float(step)}; }
inline Op enableSub(int sub) { return {Op::Code::EnableSub, nullptr, nullptr, float(sub)}; }
inline Op hook(const char* name) { return {Op::Code::Hook, name}; }

// --- steps ---

enum class Kind : unsigned char { Tap, Drag };

// Which pair of flags a row uses: the layer's toolEnabled/toolHeld, or the machine's second
// set for sub-steps that work apart from the tools (treatment's bones).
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
};
inline constexpr Rules kToolRules{};

// Script target meaning the layer itself (stopped with the layer's actions on the way out).
inline constexpr const char* kOnLayer = ".";

struct Step {
    int slot = 0;                    // index into the set's flags
    Set set = Set::Tool;
    Kind kind = Kind::Tap;
    const char* touched = nullptr;   // the node a touch must hit
    bool hitInParent = false;        // test the touch in the touched node's parent's space
    const char* dragged = nullptr;   // drag: the item under the finger (null: the touched node)
    const char* target = nullptr;    // drag: what the item must meet
    Script start = {};                  // tap: start actions; drag: pick actions (all at once)
    std::optional<tw::Vec2> hint = {};  // drag: `handHint` shown there on pick
    tw::Vec2 home{};                 // drag: where a released item slides back to
    Script restore = {};                // drag: run once the item is home
    Script script = {};                 // tap: run on start; drag: run on drop
    const char* runsOn = nullptr;    // node the script runs on; null: touched (tap) / dragged (drag)
    const Rules* rules = &kToolRules;
};

using Table = std::vector<Step>;

inline constexpr int kSubSlots = 6;
inline constexpr float kSlideHome = 0.2f;
inline constexpr int kSlideTag = 0x511D;   // the slide home of a released item
inline constexpr int kVoiceClips = 9;

// Runs one table on one activity layer. The layer's toolEnabled/toolHeld are the tool
// flags (the frame's intro enables entry 0 there); everything else that reads or writes
// them goes through here. Nodes are found once, in bind(); a name the scene file lacks is
// an asset problem naming the file and the name (fatal under --strict-assets), and
// outside strict mode the step or operation that needs it is skipped.
class StepMachine {
public:
    // `voiceFolder` + n + ".mp3", n = 0..8, are celebrateStep's clips. The table is kept by
    // reference (scripts point into it while they run): give it static storage.
    StepMachine(ActivityScene& layer, const Table& table, std::string voiceFolder);

    // Timelines the scripts name ("main", "dogs", "working1"...), registered before bind().
    void addTimeline(const std::string& key, tw::Timeline* timeline);
    void setHook(const std::string& name, std::function<void()> fn);
    // Resolves every node, timeline, animation, frame and hook the table names below
    // `root`, the tree of scene file `file`.
    void bind(tw::Node* root, const std::string& file);
    // The tree the names are looked up in, for require() before bind().
    void setRoot(tw::Node* root, const std::string& file);
    // A node below the root that the activity needs; reported like the table's names.
    tw::Node* require(const std::string& path);

    // The activity's part of the touch callbacks; p is in the layer's space.
    void touchBegan(tw::Vec2 p, const tw::Touch* touch);
    void touchMoved(tw::Vec2 p, const tw::Touch* touch);
    void touchEnded(const tw::Touch* touch);

    // Effects stop, `bigBurst` restarts where it stands, one of the nine clips plays.
    void celebrateStep();
    // One of the nine clips, without stopping any effect.
    void voiceClip();
    void pulse(tw::Node* node);

    // Runs a script as one action sequence on `on` (the layer when null).
    void run(const Script& script, tw::Node* on);
    // Runs the instant operations of a script at once (delays are not allowed there).
    void runNow(const Script& script);

    tw::Node* node(const std::string& path) const;
    tw::Timeline* timeline(const std::string& key) const;
    // Home of a drag row as it stands now (its scene-file position for homeFromScene rows).
    tw::Vec2 homeOf(const Step& step) const;

    bool& enabled(const Step& step);
    bool& held(const Step& step);
    // Slot of the row of `set` picked last, or -1 (treatment's current bone).
    int lastPicked(Set set) const { return set == Set::Tool ? lastTool_ : lastSub_; }

    const Table& table() const { return table_; }

    bool subEnabled[kSubSlots] = {};
    bool subHeld[kSubSlots] = {};

private:
    bool hitByTouch(const Step& step, tw::Vec2 p) const;
    void startTap(const Step& step);
    void pick(const Step& step, const tw::Touch* touch);
    bool follow(const Step& step, tw::Vec2 p);
    void release(const Step& step);
    void execute(const Op& op);
    bool isCurrent(const Step& step) const;
    tw::Node* scriptTarget(const Step& step) const;

    ActivityScene& layer_;
    const Table& table_;
    std::string voiceFolder_;
    std::string file_;
    tw::Node* root_ = nullptr;
    std::map<std::string, tw::Node*> nodes_;
    std::map<std::string, tw::Timeline*> timelines_;
    std::map<std::string, std::function<void()>> hooks_;
    std::map<const Step*, tw::Vec2> sceneHome_;   // scene-file positions of homeFromScene rows
    int lastTool_ = -1, lastSub_ = -1;
};

} // namespace steps
