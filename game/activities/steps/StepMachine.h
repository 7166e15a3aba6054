#pragma once
// The guided-step machine every room runs on: a room is a table (StepTable.h) of steps,
// each a tap, a drag or a rub, every step's effect a script of timed operations, its look
// before the first touch a set-up script, and its rounds before the popup a number. One
// small interpreter runs any table; a room adds its table and, where it has something
// truly its own (dress-up's puppies and panel), a hook or two.
//
//   Tap   touch began on the touched node while its entry is offered: effects stop, the
//         selection sound plays, the entry is cleared, the start actions run at once and
//         the script runs as an action sequence.
//   Drag  pick (touch began on the touched node): effects stop, the pick actions run, the
//         selection sound plays, the item is held and the hint may show; the entry stays
//         offered.
//         follow (touch moved): the held item goes to the finger; the first move on which
//         its box meets the target's is the drop: hint hidden, entry and hold cleared, the
//         drop script runs. The item is not snapped anywhere.
//         release (touch ended or cancelled while still held): effects stop, the gate
//         shuts, the hint hides, the item slides home, then its back and restore actions
//         run and the gate opens again. The step stays offered. An item picked up again
//         during its slide stops sliding and skips the restore; so does one that has been
//         dropped since.
//   Rub   a drag whose follow counts the finger's travel over the target: every
//         kTravelPerStep points fill the bar by kProgressPerMove and apply the per-step
//         fades; the tool's emitters and its looping sound start once over the target; the
//         step after a full bar is done: effects and emitters stop, the bar empties, the
//         finished actions run, the tool glides home, its back actions run and then its
//         script. Let go early, it keeps its progress.
//
// The finger that picked an item is the only one that moves, drops or releases it (the
// machine's grip); while it holds one, other fingers pick nothing, though they may still
// tap. A step is marked begun on its tap or its first pick, so that the frame's intro
// hooks never offer it again. The machine owns every flag: the frame offers step 0
// through offer(), the scripts offer the rest.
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
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/activities/Grip.h"
#include "game/activities/steps/StepRoom.h"
#include "game/activities/steps/StepTable.h"

namespace tw {
class Node;
class Timeline;
class Touch;
} // namespace tw

namespace steps {

// Runs one room's table. Nodes are found once, in bind(); a name the scene file lacks is an
// asset problem naming the file and the name (fatal under --strict-assets), and outside
// strict mode the step or operation that needs it is skipped.
class StepMachine {
public:
    // The table is kept by reference (scripts point into it while they run): give it
    // static storage.
    StepMachine(StepRoom& room, const RoomTable& table);

    // The scene file's timeline ("main"), registered before bind(); the set-up's poses add theirs.
    void addTimeline(const std::string& key, tw::Timeline* timeline);
    // A node the room made itself (dress-up's thumbnails), named for the table.
    void addNode(const std::string& key, tw::Node* node);
    void setHook(const std::string& name, std::function<void()> fn);
    // Checks every node, timeline, animation, frame and hook the table names below `root`,
    // the tree of scene file `file`, and runs the set-up on the way. What it rejects: a
    // name the file lacks, a wait where everything runs at once (set-up, start, back,
    // restore, let-go and finished actions, between rounds), a non-emitter to restart or
    // stop, a non-sprite to change the picture of, a slot beyond the flags, and a touched
    // node the set-up hides (itself or its shelf) that no step ever shows again.
    void bind(tw::Node* root, const std::string& file);

    // The room's part of the touch callbacks; p is in the layer's space. touchBegan says
    // whether the touch started a step or picked an item.
    bool touchBegan(tw::Vec2 p, const tw::Touch* touch);
    void touchMoved(tw::Vec2 p, const tw::Touch* touch);
    void touchEnded(const tw::Touch* touch);
    // Whether `touch` holds the room's item, and whether any finger does.
    bool holds(const tw::Touch* touch) const { return grip_.heldBy(touch); }
    bool gripFree() const { return grip_.free(); }

    // --- the flags ---
    bool enabled(Set set, int slot) const { return flags(set).enabled[slot]; }
    bool held(Set set, int slot) const { return flags(set).held[slot]; }
    bool begun(int slot) const { return begun_[slot]; }
    // Offers a step (the frame's intro offers tool step 0), or takes the offer back.
    void offer(Set set, int slot) { setEnabled(set, slot, true); }
    void withdraw(Set set, int slot) { setEnabled(set, slot, false); }
    // Slot of the row of `set` picked last, or -1 (the doctor's current bone).
    int lastPicked(Set set) const { return set == Set::Tool ? lastTool_ : lastSub_; }
    // Rounds finished so far.
    int round() const { return round_; }

    // What the child may do now: each offered step on screen and not held, what to touch
    // and, for a drag, where it must go (null for a tap), in table order.
    struct Waiting {
        const Step* step;
        tw::Node* touch;
        tw::Node* target;
    };
    std::vector<Waiting> waiting() const;

    // Effects stop, `bigBurst` restarts where it stands, one of the nine clips plays.
    void celebrateStep();
    // One of the nine clips, without stopping any effect.
    void voiceClip();

    // Runs a script as one action sequence on `on` (the layer when null).
    void run(const Script& script, tw::Node* on);
    // Runs the instant operations of a script at once.
    void runNow(const Script& script, tw::Node* on = nullptr);

    tw::Node* node(std::string_view path) const;
    tw::Node* node(const char* path) const { return path ? node(std::string_view(path)) : nullptr; }
    tw::Timeline* timeline(std::string_view key) const;
    tw::Timeline* timeline(const char* key) const { return key ? timeline(std::string_view(key)) : nullptr; }
    // Home of a drag row as it stands now (its scene-file position for homeFromScene rows).
    tw::Vec2 homeOf(const Step& step) const;
    const RoomTable& table() const { return table_; }

private:
    struct Flags {
        bool enabled[kSlots] = {};
        bool held[kSlots] = {};
    };
    Flags& flags(Set set) { return set == Set::Tool ? tools_ : subs_; }
    const Flags& flags(Set set) const { return set == Set::Tool ? tools_ : subs_; }
    bool& heldFlag(const Step& step) { return flags(step.set).held[step.slot]; }
    // Every change of an offer goes through here: the greyed look follows, and the room hears.
    void setEnabled(Set set, int slot, bool on);
    void setEnabled(const Step& step, bool on) { setEnabled(step.set, step.slot, on); }
    // Selectors and shelf buttons look inactive while none of their steps is offered.
    void refreshLooks();

    tw::Node* require(const std::string& path);
    void check(const Script& script, bool atOnce, const char* what);
    void checkHidden(const Step& step, const std::set<tw::Node*>& hidden, const std::set<tw::Node*>& shown);
    bool hitByTouch(const Step& step, tw::Vec2 p) const;
    void startTap(const Step& step);
    void pick(const Step& step, tw::Vec2 p, const tw::Touch* touch);
    void follow(const Step& step, tw::Vec2 p);
    void rub(const Step& step, tw::Vec2 from, bool wasOver, tw::Vec2 p);
    void drop(const Step& step);
    void finishRub(const Step& step);
    void release(const Step& step);
    void emitters(const Step& step, bool on);
    void execute(const Op& op, tw::Node* self);
    bool isCurrent(const Step& step) const;
    tw::Node* item(const Step& step) const;
    tw::Node* scriptTarget(const Step& step) const;

    StepRoom& room_;
    const RoomTable& table_;
    std::string file_;
    tw::Node* root_ = nullptr;
    // Looked up by view: a move over the puppy finds its nodes without building a string.
    std::map<std::string, tw::Node*, std::less<>> nodes_;
    std::set<std::string> ownNodes_;             // handed in by the room
    std::map<std::string, tw::Timeline*, std::less<>> timelines_;
    std::map<std::string, std::function<void()>> hooks_;
    std::map<const Step*, tw::Vec2> sceneHome_;  // scene-file positions of homeFromScene rows
    Flags tools_, subs_;
    bool begun_[kSlots] = {};
    Grip grip_;
    int lastTool_ = -1, lastSub_ = -1;
    int round_ = 0;
    bool soundOn_ = false;   // a rubbing tool's loop plays; cleared when the finger holding it lifts
    float travel_ = 0;       // finger travel over the target not yet turned into a step
    tw::Vec2 pressedAt_;     // where the held item was picked
    bool travelled_ = false; // it has moved beyond a tap's slop since
};

} // namespace steps
