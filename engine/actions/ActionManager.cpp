/*
 * Keeps one Entry per target, reachable by lookup through entries_ and in the order targets were
 * first added through order_; the two must list the same entries. Adding starts an action at once,
 * and update() then steps it frame by frame until it is done or removed. Since a step may call
 * back into add or remove, update() walks copies, and a target removed meanwhile is parked in
 * deadEntries_ until the Updating guard ends the walk. An entry emptied one action at a time stays
 * in place until that guard sweeps it.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Misuse.h"
#include "engine/scene/Node.h"

namespace tw {

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = entries_.find(target);
    return it == entries_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!checkMainThread("ActionManager::addAction")) return;
    if (!action || !target) {
        misuse("ActionManager::addAction", "%s", action ? "an action run on no node" : "a null action run");
        return;
    }
    Entry* e = find(target);
    if (!e) {
        e = new Entry{target, {}};
        entries_[target] = e;
        order_.push_back(e);
    }
    // The action is stamped, marked and listed before it starts, so code run by startWithTarget()
    // can already find it or remove it.
    action->addedFrame = currentFrame_;
    action->attached = true;
    e->actions.emplace_back(action);
    action->startWithTarget(target);
}

// Clears the flag before calling stop(), so a removal made from inside stop() finds the action
// detached and does not stop it twice. Callers hold a reference across this call, because they
// have already taken the action off its list.
void ActionManager::detach(Action* a) {
    if (a->attached) {
        a->attached = false;
        a->stop();
    }
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Node* t = action->getTarget();
    for (Entry* e : order_) {
        // With a known target the other entries are skipped; an action that reports no target is
        // looked for in each entry.
        if (t && e->target != t) continue;
        auto it = std::find_if(e->actions.begin(), e->actions.end(),
                               [&](const RefPtr<Action>& a) { return a.get() == action; });
        if (it != e->actions.end()) {
            RefPtr<Action> keep = *it;
            e->actions.erase(it);
            detach(action);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    Entry* e = find(target);
    if (!e) return;
    std::vector<RefPtr<Action>> doomed;
    // Emptying the entry first means a stop() that looks at this target no longer sees the doomed
    // actions, and the loop runs over a list that no callback can change.
    doomed.swap(e->actions);
    for (auto& a : doomed) detach(a.get());
    entries_.erase(target);
    order_.erase(std::find(order_.begin(), order_.end(), e));
    // The frame loop may be walking this entry right now; free it when it is done.
    if (updating_) deadEntries_.push_back(e);
    else delete e;
}

// Tags need not be unique: the earliest added match goes and later ones with the same tag keep
// running.
void ActionManager::removeActionByTag(int tag, const Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (auto it = e->actions.begin(); it != e->actions.end(); ++it) {
        if ((*it)->getTag() == tag) {
            RefPtr<Action> keep = *it;
            e->actions.erase(it);
            detach(keep.get());
            return;
        }
    }
}

// The result is borrowed from the entry's list, so a caller that keeps it past the action's
// removal needs its own reference.
Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Entry* e = find(target);
    if (!e) return nullptr;
    for (auto& a : e->actions)
        if (a->getTag() == tag) return a.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* e = find(target);
    return e ? e->actions.size() : 0;
}

// Ends update() however it ends (an action's step may throw): drops the walk's
// references, keeping the storage for the next frame, frees the targets removed meanwhile
// and those whose actions all finished.
class ActionManager::Updating {
public:
    explicit Updating(ActionManager& m) : m_(m) { m_.updating_ = true; }
    ~Updating() {
        // The references go while updating_ is still set, so if dropping one removes a target, its
        // entry joins deadEntries_ and is freed just below.
        m_.stepActions_.clear();
        m_.stepEntries_.clear();
        m_.updating_ = false;
        for (Entry* e : m_.deadEntries_) delete e;
        m_.deadEntries_.clear();
        auto& order = m_.order_;
        // The index stays put after an erase because the next entry slides into the same slot:
        // with A empty and B busy, i is 0 for both.
        for (size_t i = 0; i < order.size();) {
            Entry* e = order[i];
            if (e->actions.empty()) {
                m_.entries_.erase(e->target);
                order.erase(order.begin() + static_cast<long>(i));
                delete e;
            } else {
                ++i;
            }
        }
    }
    Updating(const Updating&) = delete;
    Updating& operator=(const Updating&) = delete;

private:
    ActionManager& m_;
};

void ActionManager::update(float dt, uint64_t frame) {
    currentFrame_ = frame;
    Updating updating(*this);
    // Walk a copy: callbacks add and remove targets and actions while we step. The copies
    // live in members so that a steady frame reuses their storage instead of allocating.
    std::vector<Entry*>& entries = stepEntries_;
    std::vector<RefPtr<Action>>& batch = stepActions_;
    entries.assign(order_.begin(), order_.end());
    for (Entry* e : entries) {
        // Comparing addresses is sound because a removed entry is not deleted until the walk ends,
        // so a new entry cannot reuse its address.
        if (std::find(deadEntries_.begin(), deadEntries_.end(), e) != deadEntries_.end()) continue;
        // Holds the node through its whole batch, even if a step drops the last other reference to
        // it.
        RefPtr<Node> target(e->target);
        if (!target->isRunning()) continue;
        batch.assign(e->actions.begin(), e->actions.end());
        for (auto& a : batch) {
            // An earlier action in the batch may have removed this one. One added in frame 7 is
            // skipped by update(dt, 7) and first stepped by the next update with another frame
            // number.
            if (!a->attached || a->addedFrame == frame) continue;
            a->step(dt);
            // The step may have removed its own action, which then does not count as completed.
            if (a->attached && a->isDone()) {
                ++completed_;
                removeAction(a.get());
            }
        }
    }
}

ActionManager::~ActionManager() { removeAll(); }

void ActionManager::removeAll() {
    // A copy is needed because each removal erases from order_.
    std::vector<Entry*> all = order_;
    for (Entry* e : all) removeAllActionsFromTarget(e->target);
}

} // namespace tw
