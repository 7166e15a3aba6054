/*
 * Turns a script into one action sequence on a node and carries out its operations as the sequence
 * reaches them. run groups the operations between delays into single callbacks, and execute
 * applies each to the timeline, sound, nodes, enable flags or hooks. bind has to come before a
 * script that plays a timeline.
 */
#include "game/activities/spa/SpaScript.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/timeline/SceneReader.h"
#include "engine/timeline/Timeline.h"
#include "game/services/Music.h"

using namespace tw;

namespace spa {

void ScriptRunner::run(const Script& script, Node* on) {
    std::vector<FiniteTimeAction*> seq;
    std::vector<const Op*> now;
    auto flush = [&] {
        if (now.empty()) return;
        // The list is copied because now is cleared next, but its pointers still lead into the
        // caller's script, which must outlive the sequence.
        seq.push_back(CallFunc::create([this, ops = now] {
            for (const Op* op : ops) execute(*op);
        }));
        now.clear();
    };
    for (const Op& op : script) {
        if (op.code == Op::Code::Delay) {
            flush();
            seq.push_back(DelayTime::create(op.value));
        } else {
            now.push_back(&op);
        }
    }
    // Operations after the last delay have no later delay to flush them.
    flush();
    if (!seq.empty()) on->runAction(Sequence::create(seq));
}

void ScriptRunner::execute(const Op& op) {
    switch (op.code) {
    case Op::Code::Delay:
        break;
    case Op::Code::Play:
    case Op::Code::Loop:
        timeline_->play(op.name, op.code == Op::Code::Loop);
        break;
    case Op::Code::Sound:
    case Op::Code::SoundLoop:
        sound_.playEffect(op.name, op.code == Op::Code::SoundLoop);
        break;
    case Op::Code::Show:
    case Op::Code::Hide:
        if (Node* n = findChild(root_, op.name)) n->setVisible(op.code == Op::Code::Show);
        break;
    case Op::Code::Enable:
        enabled_[static_cast<int>(op.value)] = true;
        break;
    case Op::Code::Hook:
        if (auto it = hooks_.find(op.name); it != hooks_.end()) it->second();
        else log("spa: no hook \"%s\"", op.name);
        break;
    }
}

} // namespace spa
