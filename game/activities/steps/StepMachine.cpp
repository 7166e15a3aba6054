#include "game/activities/steps/StepMachine.h"

#include <utility>

#include "engine/actions/Action.h"
#include "engine/base/AssetCheck.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/SceneReader.h"
#include "engine/timeline/Timeline.h"
#include "game/activities/ActivityScene.h"
#include "game/services/NodeOps.h"

using namespace tw;

namespace steps {

namespace {

std::string q(const std::string& s) { return "\"" + s + "\""; }

bool isTimed(Op::Code c) { return c == Op::Code::Delay; }

bool namesNode(Op::Code c) {
    switch (c) {
    case Op::Code::Pulse:
    case Op::Code::StopActions:
    case Op::Code::Show:
    case Op::Code::Hide:
    case Op::Code::Opacity:
    case Op::Code::Restart:
        return true;
    default:
        return false;
    }
}

bool namesTimeline(Op::Code c) { return c == Op::Code::Play || c == Op::Code::Loop || c == Op::Code::Frame; }

} // namespace

StepMachine::StepMachine(ActivityScene& layer, const Table& table, std::string voiceFolder)
    : layer_(layer), table_(table), voiceFolder_(std::move(voiceFolder)) {}

void StepMachine::addTimeline(const std::string& key, Timeline* timeline) { timelines_[key] = timeline; }

void StepMachine::setHook(const std::string& name, std::function<void()> fn) { hooks_[name] = std::move(fn); }

void StepMachine::setRoot(Node* root, const std::string& file) {
    root_ = root;
    file_ = file;
}

Node* StepMachine::require(const std::string& path) {
    if (path == kOnLayer) return &layer_;
    if (auto it = nodes_.find(path); it != nodes_.end()) return it->second;
    Node* n = root_ ? descendantByPath(root_, path) : nullptr;
    if (!n) assets::problem("scene file " + q(file_) + " has no node " + q(path));
    nodes_[path] = n;
    return n;
}

void StepMachine::bind(Node* root, const std::string& file) {
    setRoot(root, file);
    auto need = [this](const char* path) {
        if (path) require(path);
    };
    auto checkScript = [&](const Script& script) {
        for (const Op& op : script) {
            if (namesNode(op.code)) need(op.name);
            if (op.code == Op::Code::Restart) {
                Node* n = node(op.name);
                if (n && !dynamic_cast<ParticleSystemQuad*>(n))
                    assets::problem("scene file " + q(file_) + ": " + q(op.name) + " is not a particle emitter");
            }
            if (namesTimeline(op.code)) {
                Timeline* tl = timeline(op.name);
                if (!tl) {
                    assets::problem("no timeline " + q(op.name) + " for the steps of " + q(file_));
                } else if (tl->isStandIn()) {
                    // Its file could not be read, which was reported once.
                } else if (op.code == Op::Code::Frame) {
                    if (op.value < 0 || op.value > float(tl->getDuration()))
                        assets::problem("timeline " + q(tl->getFile()) + " has no frame " +
                                        std::to_string(int(op.value)));
                } else if (!tl->hasAnimation(op.anim)) {
                    assets::problem("timeline " + q(tl->getFile()) + " has no animation " + q(op.anim));
                }
            }
            if (op.code == Op::Code::Hook && !hooks_.count(op.name))
                assets::problem("the steps of " + q(file_) + " name the hook " + q(op.name) + ", which is not set");
        }
    };
    for (const Step& step : table_) {
        need(step.touched);
        need(step.dragged);
        need(step.target);
        need(step.runsOn);
        checkScript(step.start);
        checkScript(step.restore);
        checkScript(step.script);
        for (const Op& op : step.start)
            if (isTimed(op.code)) assets::problem("a start action of " + q(file_) + " waits; it must not");
        for (const Op& op : step.restore)
            if (isTimed(op.code)) assets::problem("a restore action of " + q(file_) + " waits; it must not");
        if (step.kind == Kind::Drag && step.rules->homeFromScene) {
            if (Node* item = node(step.dragged ? step.dragged : step.touched)) sceneHome_[&step] = item->getPosition();
        }
    }
}

Node* StepMachine::node(const std::string& path) const {
    if (path == kOnLayer) return &layer_;
    auto it = nodes_.find(path);
    return it == nodes_.end() ? nullptr : it->second;
}

Timeline* StepMachine::timeline(const std::string& key) const {
    auto it = timelines_.find(key);
    return it == timelines_.end() ? nullptr : it->second;
}

Vec2 StepMachine::homeOf(const Step& step) const {
    if (auto it = sceneHome_.find(&step); it != sceneHome_.end()) return it->second;
    return step.home;
}

bool& StepMachine::enabled(const Step& step) {
    return step.set == Set::Tool ? layer_.toolEnabled[step.slot] : subEnabled[step.slot];
}

bool& StepMachine::held(const Step& step) {
    return step.set == Set::Tool ? layer_.toolHeld[step.slot] : subHeld[step.slot];
}

bool StepMachine::isCurrent(const Step& step) const {
    return !step.rules->onlyLastPicked || lastPicked(step.set) == step.slot;
}

Node* StepMachine::scriptTarget(const Step& step) const {
    if (step.runsOn) return node(step.runsOn);
    if (step.kind == Kind::Drag && step.dragged) return node(step.dragged);
    return node(step.touched);
}

// --- touches ---

bool StepMachine::hitByTouch(const Step& step, Vec2 p) const {
    Node* n = node(step.touched);
    if (!n) return false;
    if (step.hitInParent && n->getParent()) p = n->getParent()->convertToNodeSpace(layer_.convertToWorldSpace(p));
    return nodeops::takesTouch(n, p);
}

void StepMachine::touchBegan(Vec2 p, const Touch* touch) {
    for (const Step& step : table_) {
        if (!enabled(step) || !hitByTouch(step, p)) continue;
        if (step.kind == Kind::Tap) {
            startTap(step);
            continue;
        }
        // Another finger holds something: this one picks nothing.
        if (!layer_.grip.free()) continue;
        pick(step, touch);
        if (step.rules->pickEndsTouch) return;
    }
}

void StepMachine::startTap(const Step& step) {
    layer_.stopAllEffect();
    layer_.playEffect(MusicKeys::kSelectionSound, false);
    enabled(step) = false;
    if (step.set == Set::Tool) layer_.stepBegun[step.slot] = true;
    runNow(step.start);
    run(step.script, scriptTarget(step));
}

void StepMachine::pick(const Step& step, const Touch* touch) {
    // Caught during its slide home: it stays where the finger took it.
    Node* item = node(step.dragged ? step.dragged : step.touched);
    if (item && item->getActionByTag(kSlideTag)) {
        item->stopActionByTag(kSlideTag);
        if (step.rules->releaseClosesGate) layer_.enableSceneTouch();
    }
    layer_.grip.take(touch);
    if (step.set == Set::Tool) layer_.stepBegun[step.slot] = true;
    if (step.rules->stopEffectsOnPick) layer_.stopAllEffect();
    if (step.rules->soundBeforePick) layer_.playEffect(MusicKeys::kSelectionSound, false);
    runNow(step.start);
    if (!step.rules->soundBeforePick) layer_.playEffect(MusicKeys::kSelectionSound, false);
    held(step) = true;
    (step.set == Set::Tool ? lastTool_ : lastSub_) = step.slot;
    if (step.hint) {
        layer_.handHint->setPosition(*step.hint);
        layer_.handHint->setVisible(true);
    }
}

void StepMachine::touchMoved(Vec2 p, const Touch* touch) {
    if (!layer_.grip.heldBy(touch)) return;
    for (const Step& step : table_) {
        if (step.kind == Kind::Drag && enabled(step) && held(step) && isCurrent(step)) follow(step, p);
    }
}

// Returns whether the item was dropped.
bool StepMachine::follow(const Step& step, Vec2 p) {
    Node* item = node(step.dragged ? step.dragged : step.touched);
    if (!item) return false;
    item->setPosition(p);
    if (step.rules->stopSparkWhileDragging) layer_.tinySpark->stopSystem();
    if (!nodeops::meets(item, node(step.target))) return false;
    // Dropped with the finger still down: lifting it later returns nothing.
    layer_.handHint->setVisible(false);
    enabled(step) = false;
    held(step) = false;
    layer_.grip.letGo();
    run(step.script, scriptTarget(step));
    return true;
}

void StepMachine::touchEnded(const Touch* touch) {
    if (!layer_.grip.heldBy(touch)) return;
    for (const Step& step : table_)
        if (step.kind == Kind::Drag && held(step) && isCurrent(step)) release(step);
    layer_.grip.letGo();  // the finger is gone, whatever it held
}

void StepMachine::release(const Step& step) {
    held(step) = false;
    layer_.grip.letGo();
    layer_.stopAllEffect();
    const bool gate = step.rules->releaseClosesGate;
    if (gate) layer_.disableSceneTouch();
    layer_.handHint->setVisible(false);
    Node* item = node(step.dragged ? step.dragged : step.touched);
    if (!item) {
        if (gate) layer_.enableSceneTouch();
        return;
    }
    // The gate opens only after the restore actions have run. An item picked up again or
    // placed meanwhile keeps what it has now: its blinking or its snap is not undone.
    auto* slide = Sequence::create({MoveTo::create(kSlideHome, homeOf(step)), CallFunc::create([this, &step, gate] {
                                        if (enabled(step) && !held(step)) runNow(step.restore);
                                        if (gate) layer_.enableSceneTouch();
                                    })});
    slide->setTag(kSlideTag);
    item->runAction(slide);
}

// --- scripts ---

void StepMachine::run(const Script& script, Node* on) {
    if (script.empty()) return;
    if (!on) on = &layer_;
    std::vector<FiniteTimeAction*> seq;
    seq.reserve(script.size());
    for (const Op& op : script) {
        if (op.code == Op::Code::Delay)
            seq.push_back(DelayTime::create(op.value));
        else
            seq.push_back(CallFunc::create([this, &op] { execute(op); }));
    }
    on->runAction(Sequence::create(seq));
}

void StepMachine::runNow(const Script& script) {
    for (const Op& op : script)
        if (op.code != Op::Code::Delay) execute(op);
}

void StepMachine::execute(const Op& op) {
    using C = Op::Code;
    switch (op.code) {
    case C::Delay:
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
        layer_.playEffect(op.name, op.code == C::SoundLoop);
        return;
    case C::Celebrate:
        celebrateStep();
        return;
    case C::Voice:
        voiceClip();
        return;
    case C::Burst:
        layer_.bigBurst->resetSystem();
        return;
    case C::Hint:
    case C::PlaceHint:
        layer_.handHint->setPosition(op.at);
        layer_.handHint->setVisible(op.code == C::Hint);
        return;
    case C::HideHint:
        layer_.handHint->setVisible(false);
        return;
    case C::Enable:
        layer_.toolEnabled[int(op.value)] = true;
        return;
    case C::EnableSub:
        subEnabled[int(op.value)] = true;
        return;
    case C::Hook:
        if (auto it = hooks_.find(op.name); it != hooks_.end() && it->second) it->second();
        return;
    default:
        break;
    }
    Node* n = node(op.name);
    if (!n) return;
    switch (op.code) {
    case C::Pulse:
        pulse(n);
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
    case C::Opacity:
        n->setOpacity(uint8_t(op.value));
        break;
    case C::Restart:
        if (auto* emitter = dynamic_cast<ParticleSystemQuad*>(n)) emitter->resetSystem();
        break;
    default:
        break;
    }
}

void StepMachine::celebrateStep() {
    layer_.stopAllEffect();
    layer_.bigBurst->resetSystem();
    voiceClip();
}

void StepMachine::voiceClip() {
    const int n = Random::instance().below(kVoiceClips);
    layer_.playEffect((voiceFolder_ + std::to_string(n) + ".mp3").c_str(), false);
}

void StepMachine::pulse(Node* node) { layer_.scaleUpDown(node, 0.3f, 1.1f, 1.0f); }

} // namespace steps
