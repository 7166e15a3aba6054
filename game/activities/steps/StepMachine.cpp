/*
 * Interprets a room's table of steps: bind() resolves and checks the names once, then touches
 * pick, move, drop or tap rows, and their scripts run either at once or as an action sequence.
 * Touch handling and scripts meet in the enabled and held flags: a script offers rows, a touch
 * consumes them, and the room is told after a change. Timelines, nodes and hooks from the room
 * must be registered before bind(), because its checks look them up. Later lookups use only what
 * was registered by then, plus timelines that operations create. Delayed callbacks keep pointers
 * into the table, so it must outlive them.
 */
#include "game/activities/steps/StepMachine.h"

#include <algorithm>
#include <utility>

#include "engine/actions/Action.h"
#include "engine/base/AssetCheck.h"
#include "engine/base/Context.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/SceneReader.h"
#include "engine/timeline/Timeline.h"
#include "game/services/Music.h"
#include "game/services/NodeOps.h"

using namespace tw;

namespace steps {

namespace {

// pick() finds a running slide by this tag and stops it alone, leaving the item's other actions
// running.
constexpr int kSlideTag = 0x511D;   // the slide home of a released item

std::string q(const std::string& s) { return "\"" + s + "\""; }

// These two take time, so they work only inside the sequence run() builds; runNow() skips them and
// check() reports them in scripts that run at once.
bool isTimed(Op::Code c) { return c == Op::Code::Delay || c == Op::Code::Glide; }

// Operations whose name is a node path. check() must resolve these through require(), because
// execute() uses node(), which never searches the scene tree: a node operation left out of this
// list would be skipped silently unless something else had named the same path.
bool namesNode(Op::Code c) {
    switch (c) {
    case Op::Code::Pose:
    case Op::Code::Animate:
    case Op::Code::Pulse:
    case Op::Code::StopActions:
    case Op::Code::Show:
    case Op::Code::Hide:
    case Op::Code::Remove:
    case Op::Code::Opacity:
    case Op::Code::ZOrder:
    case Op::Code::Picture:
    case Op::Code::HintOn:
    case Op::Code::Restart:
    case Op::Code::Stop:
        return true;
    default:
        return false;
    }
}

bool namesTimeline(Op::Code c) { return c == Op::Code::Play || c == Op::Code::Loop || c == Op::Code::Frame; }

bool namesEmitter(Op::Code c) { return c == Op::Code::Restart || c == Op::Code::Stop; }

ParticleSystemQuad* asEmitter(Node* n) { return dynamic_cast<ParticleSystemQuad*>(n); }

} // namespace

StepMachine::StepMachine(StepRoom& room, const RoomTable& table) : room_(room), table_(table) {}

void StepMachine::addTimeline(const std::string& key, Timeline* timeline) { timelines_[key] = timeline; }

// A node registered before bind() is found by require() without a search of the scene tree. Its
// key is also remembered so that checkHidden() leaves it alone.
void StepMachine::addNode(const std::string& key, Node* node) {
    nodes_[key] = node;
    ownNodes_.insert(key);
}

void StepMachine::setHook(const std::string& name, std::function<void()> fn) { hooks_[name] = std::move(fn); }

// Finds a node by its slash-separated path below the root and caches the answer. The two special
// names are not cached: the layer comes from the room, and the "itself" name has a meaning only
// while a script runs on a node.
Node* StepMachine::require(const std::string& path) {
    if (path == kOnLayer || path == kItself) return node(path);
    if (auto it = nodes_.find(path); it != nodes_.end()) return it->second;
    // Below a stand-in (a file or child that could not be read, reported once) a missing
    // name is no news.
    Node* n = root_;
    // Each turn takes one name: for "a/b" the first finds child a of the root, the second child b
    // of a. After the last name `at` is one past the path's size, which ends the loop; a missing
    // child ends it earlier with null.
    for (size_t at = 0; n && at < path.size();) {
        const size_t slash = std::min(path.find('/', at), path.size());
        Node* next = n->getChildByName(path.substr(at, slash - at));
        if (!next && !n->isStandIn()) assets::problem("scene file " + q(file_) + " has no node " + q(path));
        n = next;
        at = slash + 1;
    }
    // A null result is stored too, so a path used by many rows is reported once and later calls
    // return null quietly.
    nodes_[path] = n;
    return n;
}

// Names are checked where they are used; a script that runs at once may not wait.
void StepMachine::check(const Script& script, bool atOnce, const char* what) {
    for (const Op& op : script) {
        if (atOnce && isTimed(op.code))
            assets::problem(std::string("a ") + what + " action of " + q(file_) + " waits; it must not");
        if (namesNode(op.code) && op.name) {
            Node* n = require(op.name);
            if (n && namesEmitter(op.code) && !asEmitter(n))
                assets::problem("scene file " + q(file_) + ": " + q(op.name) + " is not a particle emitter");
            if (n && op.code == Op::Code::Picture && !dynamic_cast<Sprite*>(n))
                assets::problem("scene file " + q(file_) + ": " + q(op.name) + " is not a sprite");
        }
        // The value becomes an index into the flag arrays when the operation runs, so it must lie
        // from 0 to kSlots - 1.
        if ((op.code == Op::Code::Enable || op.code == Op::Code::EnableSub) && (op.value < 0 || op.value >= kSlots))
            assets::problem("the steps of " + q(file_) + " offer step " + std::to_string(int(op.value)) +
                            ", beyond the " + std::to_string(kSlots) + " there are");
        if (namesTimeline(op.code)) {
            // Only timelines that exist at this moment count: those the room added and those the
            // set-up has created so far.
            Timeline* tl = timeline(op.name);
            if (!tl) {
                assets::problem("no timeline " + q(op.name) + " for the steps of " + q(file_));
            } else if (tl->isStandIn()) {
                // Its file could not be read, which was reported once.
            } else if (op.code == Op::Code::Frame) {
                // Both ends are valid: a timeline with duration 60 accepts frames 0 and 60, while
                // 61 is reported.
                if (op.value < 0 || op.value > float(tl->getDuration()))
                    assets::problem("timeline " + q(tl->getFile()) + " has no frame " + std::to_string(int(op.value)));
            } else if (!tl->hasAnimation(op.anim)) {
                assets::problem("timeline " + q(tl->getFile()) + " has no animation " + q(op.anim));
            }
        }
        // Hooks must therefore be set before bind(), even one that only a late step calls.
        if (op.code == Op::Code::Hook && !hooks_.count(op.name))
            assets::problem("the steps of " + q(file_) + " name the hook " + q(op.name) + ", which is not set");
    }
}

// A step whose node (or a panel it lies in) the set-up hides, and which no script ever
// shows, could never be touched. (What the scene file's own timelines show is theirs.)
void StepMachine::checkHidden(const Step& step, const std::set<Node*>& hidden, const std::set<Node*>& shown) {
    if (!step.touched || ownNodes_.count(step.touched)) return;  // the room shows its own
    // Climbs from the touched node to just below the root, since one hidden ancestor is enough to
    // hide it.
    for (Node* n = node(step.touched); n && n != root_; n = n->getParent()) {
        // Passed over are nodes that are visible now, nodes the set-up did not hide and nodes some
        // script shows. The first one left is reported, and the step gets no second report.
        if (n->isVisible() || !hidden.count(n) || shown.count(n)) continue;
        assets::problem("scene file " + q(file_) + ": " + q(step.touched) + " is hidden (" + q(n->getName()) +
                        ") and no step shows it");
        return;
    }
}

// The order matters: the set-up runs first, then the rows are resolved and checked, then hidden
// nodes are looked for in the state the set-up left, and last the grey looks are applied.
void StepMachine::bind(Node* root, const std::string& file) {
    root_ = root;
    file_ = file;
    // The set-up runs as it is checked: its poses make the timelines the steps name.
    for (const Op& op : table_.setUp) {
        // One operation is checked and run before the next is looked at, so a Frame may name the
        // timeline that a Pose just above it created.
        check({op}, true, "set-up");
        // No node is passed as self, so a set-up operation on "itself" does nothing.
        execute(op, nullptr);
    }
    auto need = [this](const char* path) {
        if (path) require(path);
    };
    for (const Step& step : table_.steps) {
        if (step.slot < 0 || step.slot >= kSlots)
            assets::problem("a step of " + q(file_) + " has slot " + std::to_string(step.slot) + ", beyond the flags");
        need(step.touched);
        need(step.dragged);
        need(step.target);
        need(step.runsOn);
        check(step.start, true, "start");
        check(step.back, true, "back");
        check(step.restore, true, "restore");
        check(step.letGo, true, "let-go");
        check(step.script, false, "script");
        if (const Rub* r = step.rub) {
            need(r->bar);
            need(r->inner);
            for (const char* e : r->emitters)
                if (Node* n = require(e); n && !asEmitter(n))
                    assets::problem("scene file " + q(file_) + ": " + q(e) + " is not a particle emitter");
            for (const Rub::Fade& f : r->perStep) need(f.node);
            check(r->finished, true, "finished");
        }
        // The position is read after the set-up and before a finger can move the item, so it is
        // the true home. Tap rows are excluded first, so their rules are not read here.
        if (step.kind != Kind::Tap && step.rules->homeFromScene)
            if (Node* it = item(step)) sceneHome_[&step] = it->getPosition();
    }
    check(table_.betweenRounds, true, "between-rounds");

    std::set<Node*> hidden, shown;
    // A node that the set-up hides and later shows again also lands in this set; checkHidden()
    // passes it over because it is visible by then.
    for (const Op& op : table_.setUp)
        if (op.code == Op::Code::Hide && op.name)
            if (Node* n = node(op.name)) hidden.insert(n);
    auto collect = [&](const Script& s) {
        for (const Op& op : s)
            if (op.code == Op::Code::Show && op.name)
                if (Node* n = node(op.name)) shown.insert(n);
    };
    collect(table_.betweenRounds);
    for (const Step& step : table_.steps)
        for (const Script* s : {&step.start, &step.back, &step.restore, &step.letGo, &step.script}) collect(*s);
    for (const Step& step : table_.steps) checkHidden(step, hidden, shown);
    refreshLooks();
}

// Setting a flag to the value it already has does nothing, so neither the looks nor the room hear
// of it. The slot must be within the flags; no range test is made here.
void StepMachine::setEnabled(Set set, int slot, bool on) {
    bool& flag = flags(set).enabled[slot];
    if (flag == on) return;
    flag = on;
    refreshLooks();
    room_.stepsChanged();
}

// A node touched by several rows (the oven door's two taps) looks live while any is offered.
void StepMachine::refreshLooks() {
    for (const Step& step : table_.steps) {
        if (!step.greyedUntilOffered) continue;
        Node* n = node(step.touched);
        if (!n) continue;
        bool live = false;
        for (const Step& other : table_.steps)
            if (other.greyedUntilOffered && other.touched == step.touched && enabled(other.set, other.slot)) live = true;
        // Tint and opacity are written in both cases, so a node that is offered again gets its
        // full look back.
        const uint8_t tint = live ? 255 : kGreyTint;
        nodeops::tint(n, Color3B{tint, tint, tint});
        n->setOpacity(live ? 255 : kGreyOpacity);
    }
}

// Returns only what require() or addNode() stored, and null for anything else. Callers treat null
// as a reason to skip.
Node* StepMachine::node(std::string_view path) const {
    if (path == kOnLayer) return room_.stage();
    auto it = nodes_.find(path);
    return it == nodes_.end() ? nullptr : it->second;
}

Timeline* StepMachine::timeline(std::string_view key) const {
    auto it = timelines_.find(key);
    return it == timelines_.end() ? nullptr : it->second;
}

Vec2 StepMachine::homeOf(const Step& step) const {
    if (auto it = sceneHome_.find(&step); it != sceneHome_.end()) return it->second;
    return step.home;
}

// With onlyLastPicked set, a held row obeys the finger only while it is the one picked last in its
// set; rows without that rule are always current.
bool StepMachine::isCurrent(const Step& step) const {
    return !step.rules->onlyLastPicked || lastPicked(step.set) == step.slot;
}

// The node that moves may differ from the one touched: touching a shelf button can drag another
// node.
Node* StepMachine::item(const Step& step) const { return node(step.dragged ? step.dragged : step.touched); }

// The node that carries the script and stands for "itself" in it: runsOn wins, then the dragged
// node, then the touched one. A tap ignores the dragged node.
Node* StepMachine::scriptTarget(const Step& step) const {
    if (step.runsOn) return node(step.runsOn);
    if (step.kind != Kind::Tap && step.dragged) return node(step.dragged);
    return node(step.touched);
}

std::vector<StepMachine::Waiting> StepMachine::waiting() const {
    std::vector<Waiting> out;
    for (const Step& step : table_.steps) {
        if (!enabled(step.set, step.slot) || held(step.set, step.slot)) continue;
        Node* touch = node(step.touched);
        if (!touch || !nodeops::onScreen(touch)) continue;
        // The target is also null for a drag row whose table entry names none.
        out.push_back({&step, touch, step.kind == Kind::Tap || !step.target ? nullptr : node(step.target)});
    }
    return out;
}

// --- touches ---

bool StepMachine::hitByTouch(const Step& step, Vec2 p) const {
    Node* n = node(step.touched);
    if (!n) return false;
    if (step.hitInParent && n->getParent()) p = n->getParent()->convertToNodeSpace(room_.stage()->convertToWorldSpace(p));
    return nodeops::takesTouch(n, p);
}

bool StepMachine::touchBegan(Vec2 p, const Touch* touch) {
    bool acted = false;
    // Flags are read as each row is reached, so an offer made by a tap's start actions already
    // counts, within this same touch, for the rows further down.
    for (const Step& step : table_.steps) {
        if (!enabled(step.set, step.slot) || !hitByTouch(step, p)) continue;
        if (step.kind == Kind::Tap) {
            startTap(step);
            acted = true;
            continue;
        }
        // Another finger holds something: this one picks nothing.
        if (!grip_.free()) continue;
        // A rubbing tool without its bar (a broken scene file, outside strict mode) is inert.
        if (step.rub && !node(step.rub->inner)) continue;
        pick(step, p, touch);
        acted = true;
        // Without this rule the loop goes on: taps further down may still act on the same touch,
        // but a second drag row may not, since the grip is now taken.
        if (step.rules->pickEndsTouch) return true;
    }
    return acted;
}

void StepMachine::startTap(const Step& step) {
    // Stopping comes before the selection sound, which would otherwise be cut off as well.
    room_.stopSounds();
    room_.sound(MusicKeys::kSelectionSound, false);
    if (step.set == Set::Tool) begun_[step.slot] = true;
    // The offer is withdrawn before any operation runs, so the start actions or the script can
    // offer this same step again and the offer lasts.
    setEnabled(step, false);
    runNow(step.start);
    run(step.script, scriptTarget(step));
}

void StepMachine::pick(const Step& step, Vec2 p, const Touch* touch) {
    const Rules& rules = *step.rules;
    // Caught during its slide home: it stays where the finger took it.
    Node* it = item(step);
    // Stopping the slide also drops the callback at its end, which would have opened the gate. The
    // gate is therefore opened here, or it would stay shut.
    if (it && it->getActionByTag(kSlideTag)) {
        it->stopActionByTag(kSlideTag);
        if (rules.releaseClosesGate) room_.openGate();
    }
    grip_.take(touch);
    if (step.set == Set::Tool) begun_[step.slot] = true;
    // Travel left over from an earlier hold is discarded; a rub's progress is not, as that is kept
    // in the bar.
    travel_ = 0;
    pressedAt_ = p;
    travelled_ = false;
    if (rules.stopEffectsOnPick) room_.stopSounds();
    if (rules.soundBeforePick) room_.sound(MusicKeys::kSelectionSound, false);
    if (rules.toFinger && it) it->setPosition(p);
    runNow(step.start);
    if (!rules.soundBeforePick) room_.sound(MusicKeys::kSelectionSound, false);
    heldFlag(step) = true;
    (step.set == Set::Tool ? lastTool_ : lastSub_) = step.slot;
    if (step.hint) {
        room_.moveHint(*step.hint);
        room_.showHint(true);
    }
    // Told last, so the room sees the held flag and the last picked slot already set.
    room_.stepsChanged();
}

void StepMachine::touchMoved(Vec2 p, const Touch* touch) {
    if (!grip_.heldBy(touch)) return;
    for (const Step& step : table_.steps) {
        if (step.kind != Kind::Tap && enabled(step.set, step.slot) && held(step.set, step.slot) && isCurrent(step))
            follow(step, p);
    }
}

void StepMachine::follow(const Step& step, Vec2 p) {
    Node* it = item(step);
    if (!it) return;
    // The old position and the old overlap must both be read before the item moves, since rub()
    // measures travel between the two positions.
    const Vec2 from = it->getPosition();
    const bool wasOver = step.rub && nodeops::meets(it, node(step.target));
    it->setPosition(p);
    if (step.rules->stopSparkWhileDragging || step.rub) room_.stopSpark();
    // Once set, this stays set until the next pick: a finger that wanders off and comes back to
    // its starting point no longer counts as a tap.
    if (p.distance(pressedAt_) > kTapSlop) travelled_ = true;
    if (!nodeops::meets(it, node(step.target))) return;
    if (step.rub)
        rub(step, from, wasOver, p);
    else
        drop(step);  // with the finger still down: lifting it later returns nothing
}

void StepMachine::rub(const Step& step, Vec2 from, bool wasOver, Vec2 p) {
    const Rub& r = *step.rub;
    Node* bar = node(r.bar);
    Node* inner = node(r.inner);
    if (bar) bar->setVisible(true);
    room_.showHint(false);
    emitters(step, true);
    // The loop keeps playing when the tool leaves the target; the flag stops a second one from
    // starting when it returns.
    if (!soundOn_) {
        soundOn_ = true;
        room_.sound(r.sound, true);
    }
    // Only travel that stays over the target counts: arriving on it, or a still finger,
    // gives nothing.
    if (wasOver) travel_ += (p - from).length();
    // One move can be worth several steps. Travel of 2.5 times kTravelPerStep gives two steps, and
    // the remaining half waits for the next move of this hold.
    while (travel_ >= kTravelPerStep) {
        travel_ -= kTravelPerStep;
        // The bar's horizontal scale is the only record of progress. Releasing the tool does not
        // touch it, so a later pick carries on from there.
        const float progress = inner->getScaleX();
        if (progress >= 1.0f) {
            finishRub(step);
            // The tool is no longer held and the bar is empty, so another turn would start filling
            // it again.
            return;
        }
        // Opacity is held within 0 to 255: 250 with a delta of 10 becomes 255, and 3 with a delta
        // of -5 becomes 0.
        for (const Rub::Fade& f : r.perStep)
            if (Node* n = node(f.node)) n->setOpacity(static_cast<uint8_t>(std::clamp(n->getOpacity() + f.delta, 0, 255)));
        // Added in double and kept as a float: 250 steps from 0 reach 1.0000013, so the
        // 251st step over the target is the one that finishes.
        inner->setScaleX(static_cast<float>(static_cast<double>(progress) + kProgressPerMove));
        if (bar) bar->setVisible(true);
    }
}

// The tool's emitters start together, once: the first one tells whether they run.
void StepMachine::emitters(const Step& step, bool on) {
    if (!step.rub || step.rub->emitters.empty()) return;
    if (on) {
        // The rub asks for the emitters on every move over the target. Without this test each move
        // would restart them and wipe the particles in flight.
        auto* first = asEmitter(node(step.rub->emitters.front()));
        if (!first || first->isActive()) return;
    }
    for (const char* name : step.rub->emitters)
        if (auto* e = asEmitter(node(name))) {
            if (on)
                e->resetSystem();
            else
                e->stopSystem();
        }
}

// Ends the rub while the finger may still be down. Giving up the grip makes that finger's later
// moves and its lift count for nothing.
void StepMachine::finishRub(const Step& step) {
    room_.stopSounds();
    emitters(step, false);
    node(step.rub->inner)->setScaleX(0);
    if (Node* bar = node(step.rub->bar)) bar->setVisible(false);
    soundOn_ = false;
    // These actions run while the step is still offered, and the offer is withdrawn just below. An
    // Enable of this same slot would be lost here; it lasts only from the back actions or the
    // script.
    runNow(step.rub->finished);
    // Hold and grip are cleared before the offer is withdrawn, because setEnabled() tells the
    // room, which should find the tool already free.
    heldFlag(step) = false;
    grip_.letGo();
    setEnabled(step, false);
    travel_ = 0;
    Node* it = item(step);
    // The back actions and the script wait until the tool is home. The script runs on the tool
    // itself; runsOn is not consulted for a rub.
    it->runAction(Sequence::create({MoveTo::create(step.rules->slideHome, homeOf(step)), CallFunc::create([this, &step, it] {
                                        runNow(step.back);
                                        run(step.script, it);
                                    })}));
}

void StepMachine::drop(const Step& step) {
    room_.showHint(false);
    heldFlag(step) = false;
    grip_.letGo();
    // Withdrawing the offer already tells the room; when the step stays offered no flag of that
    // kind changes, so the room is told directly.
    if (!step.rules->stayOffered) setEnabled(step, false);
    else room_.stepsChanged();
    // Runs after the withdrawal, so a let-go action may offer the step again.
    runNow(step.letGo);
    if (!step.rules->flies) {
        run(step.script, scriptTarget(step));
        return;
    }
    // The item flies on a sprite of its own, so the child may take the next one at once:
    // the item under the finger is free again as soon as this one has left it.
    auto* carried = dynamic_cast<Sprite*>(item(step));
    if (!carried) return;
    auto* flight = Sprite::create();
    flight->setTexture(carried->getTexture());
    flight->setName("flyingItem");
    // The copy takes the item's place before the item is sent home below; the other way round it
    // would start its flight from the home position.
    flight->setPosition(carried->getPosition());
    carried->getParent()->addChild(flight, carried->getLocalZOrder());
    carried->setVisible(false);
    carried->setPosition(homeOf(step));
    // "Itself" in this script means the copy, so its glides and its removal leave the real item
    // alone.
    run(step.script, flight);
}

void StepMachine::touchEnded(const Touch* touch) {
    // Only the finger that holds the tool owns its loop: another finger's lift leaves it
    // playing, so the next move over the puppy does not start a second one.
    if (!grip_.heldBy(touch)) return;
    // release() and drop() do not clear this flag, so it is cleared here and the next rub starts
    // its loop again.
    soundOn_ = false;
    for (const Step& step : table_.steps) {
        if (step.kind == Kind::Tap || !held(step.set, step.slot) || !isCurrent(step)) continue;
        // A finger that lifts without having gone beyond kTapSlop drops the item wherever it is,
        // without a test against the target.
        if (step.rules->tapDrops && !travelled_)
            drop(step);  // a tap puts it on as a drag would
        else
            release(step);
    }
    grip_.letGo();  // the finger is gone, whatever it held
}

void StepMachine::release(const Step& step) {
    const Rules& rules = *step.rules;
    heldFlag(step) = false;
    grip_.letGo();
    room_.stepsChanged();
    runNow(step.letGo);
    emitters(step, false);
    const bool gate = rules.releaseClosesGate;
    // The room is told to shut the gate either before or after the sounds stop, as the row's rules
    // ask; only one of the two calls is made.
    if (gate && rules.gateBeforeStop) room_.closeGate();
    room_.stopSounds();
    if (gate && !rules.gateBeforeStop) room_.closeGate();
    room_.showHint(false);
    Node* it = item(step);
    if (!it) {
        // Without an item there is no slide whose end could open the gate, so it opens at once.
        if (gate) room_.openGate();
        return;
    }
    // The gate opens only after the restore actions have run. An item picked up again or
    // placed meanwhile keeps what it has now: its blinking or its snap is not undone.
    auto* slide = Sequence::create({MoveTo::create(rules.slideHome, homeOf(step)), CallFunc::create([this, &step, gate] {
                                        // Tested when the slide ends, not when it begins, because
                                        // the flags may have changed in between.
                                        if (enabled(step.set, step.slot) && !held(step.set, step.slot)) {
                                            runNow(step.back);
                                            runNow(step.restore);
                                        }
                                        if (gate) room_.openGate();
                                    })});
    // The tag goes on the whole sequence, so stopping it cancels both the move and the callback.
    slide->setTag(kSlideTag);
    it->runAction(slide);
}

// --- scripts ---

void StepMachine::run(const Script& script, Node* on) {
    // Turns a script into one sequence played in table order: Delay 0.5, Sound, Glide 1 plays the
    // sound after half a second and ends after one and a half. Instant operations become callbacks
    // that point at the table's own entries, so the script must not be a temporary.
    if (script.empty()) return;
    if (!on) on = room_.stage();
    std::vector<FiniteTimeAction*> seq;
    seq.reserve(script.size());
    for (const Op& op : script) {
        if (op.code == Op::Code::Delay)
            seq.push_back(DelayTime::create(op.value));
        else if (op.code == Op::Code::Glide)
            seq.push_back(MoveTo::create(op.value, op.at));
        else
            seq.push_back(CallFunc::create([this, &op, on] { execute(op, on); }));
    }
    // The sequence belongs to this node: if the node is removed or its actions are stopped, the
    // operations still to come do not run.
    on->runAction(Sequence::create(seq));
}

// Unless a caller passes a node, operations on "itself" find none and are skipped.
void StepMachine::runNow(const Script& script, Node* on) {
    for (const Op& op : script)
        if (!isTimed(op.code)) execute(op, on);
}

void StepMachine::execute(const Op& op, Node* self) {
    using C = Op::Code;
    // Operations that need no node are handled here and return. The rest fall through to the
    // second switch, after their node has been looked up.
    switch (op.code) {
    case C::Delay:
    // run() has already turned these into actions of their own, so there is nothing left to do.
    case C::Glide:
        return;
    case C::Play:
    case C::Loop:
        if (Timeline* tl = timeline(op.name)) tl->play(op.anim, op.code == C::Loop);
        return;
    case C::Frame:
        if (Timeline* tl = timeline(op.name)) tl->gotoFrameAndPause(int(op.value));
        return;
    case C::Sound:
    case C::SoundLoop:
        room_.sound(op.name, op.code == C::SoundLoop);
        return;
    case C::Celebrate:
        celebrateStep();
        return;
    case C::Voice:
        voiceClip();
        return;
    case C::Burst:
        room_.burst();
        return;
    case C::Hint:
    case C::PlaceHint:
        room_.moveHint(op.at);
        // Both codes move the hint; Hint also shows it, while PlaceHint leaves it hidden.
        room_.showHint(op.code == C::Hint);
        return;
    case C::ShowHint:
        room_.showHint(true);
        return;
    case C::HideHint:
        room_.showHint(false);
        return;
    case C::Enable:
        setEnabled(Set::Tool, int(op.value), true);
        return;
    case C::EnableSub:
        setEnabled(Set::Sub, int(op.value), true);
        return;
    case C::EndRound:
        // With three rounds, the first two ends run the between-rounds actions and the third tells
        // the room it is finished.
        if (++round_ < table_.rounds)
            runNow(table_.betweenRounds);
        else
            room_.finished();
        return;
    case C::Hook:
        if (auto it = hooks_.find(op.name); it != hooks_.end() && it->second) it->second();
        return;
    default:
        break;
    }
    Node* n = op.name && std::string_view(op.name) == kItself ? self : node(op.name);
    if (!n) return;
    switch (op.code) {
    case C::Pose:
        // The timeline is stored under the node's path, which is the name that Play, Loop and
        // Frame use for it; a later Pose of the same node replaces the entry. For this operation
        // the anim field holds the scene file.
        timelines_[op.name] = SceneReader::runTimelinePaused(n, op.anim);
        break;
    case C::Animate: {
        Timeline* tl = SceneReader::createTimeline(op.anim);
        // Unlike Pose, the timeline is created and handed to the node separately, but it is stored
        // under the same kind of key.
        n->runAction(tl);
        timelines_[op.name] = tl;
        break;
    }
    case C::Pulse:
        room_.pulse(n);
        break;
    case C::StopActions:
        n->stopAllActions();
        break;
    case C::Show:
        n->setVisible(true);
        break;
    case C::Hide:
        n->setVisible(false);
        break;
    case C::Remove:
        n->removeFromParent();  // last: removing it ends what it runs
        break;
    case C::Opacity:
        // The value must lie from 0 to 255, as the cast does not clamp it.
        n->setOpacity(uint8_t(op.value));
        break;
    case C::ZOrder:
        n->setLocalZOrder(int(op.value));
        break;
    case C::Picture:
        if (auto* sprite = dynamic_cast<Sprite*>(n)) sprite->setTexture(op.anim);
        break;
    case C::HintOn:
        // The position is passed on unconverted, which is right for a node whose parent shares the
        // layer's coordinates.
        room_.moveHint(n->getPosition());
        room_.showHint(true);
        break;
    case C::Restart:
        if (auto* e = asEmitter(n)) e->resetSystem();
        break;
    case C::Stop:
        if (auto* e = asEmitter(n)) e->stopSystem();
        break;
    default:
        break;
    }
}

void StepMachine::celebrateStep() {
    // Stopped first, or the clip started below would be silenced too.
    room_.stopSounds();
    room_.burst();
    voiceClip();
}

void StepMachine::voiceClip() {
    const int n = Context::getCurrent().getRandom().below(kVoiceClips);
    // The clip's file name is the bare number: 4 gives the voice folder followed by 4.mp3. The
    // joined text lives only until the call returns.
    room_.sound((std::string(table_.voiceFolder) + std::to_string(n) + ".mp3").c_str(), false);
}

} // namespace steps
