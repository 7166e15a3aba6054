#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/NodeActions.h"

namespace tw {

class Action;
class Node;

// Runs every node's actions once per frame. An action belongs to its node: it steps only
// while the node is running, stops with stopAllActions() and dies with the node.
// A null action, or one added off the main thread, is refused and reported (see
// engine/base/Misuse.h); an action whose step throws leaves the manager usable.
class ActionManager final : public NodeActions {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target) override;
    void removeAction(Action* action) override;
    void removeAllActionsFromTarget(const Node* target) override;
    void removeActionByTag(int tag, const Node* target) override;
    Action* getActionByTag(int tag, const Node* target) const override;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const override;

    // Marks the start of frame `frame`, before its input is delivered. Actions added from
    // here on, in any phase of the frame (touch and key handlers, network results, action
    // callbacks, after drawing), belong to this frame.
    void beginFrame(uint64_t frame) override { currentFrame_ = frame; }
    // Steps every running target's actions by dt. Actions added during this frame wait
    // for the next one, so an action's clock starts at the frame it was run on.
    void update(float dt, uint64_t frame) override;
    void removeAll() override;
    size_t targetCount() const { return order_.size(); }
    // Actions that have run to their end since the manager was made (a frame in which
    // none did and nothing was traced is a steady frame: only animation moved).
    uint64_t completedCount() const { return completed_; }

private:
    class Updating;
    struct Entry {
        Node* target;
        std::vector<RefPtr<Action>> actions;
    };
    Entry* find(const Node* target) const;
    void detach(Action* a);

    std::unordered_map<const Node*, Entry*> entries_;
    std::vector<Entry*> order_;
    uint64_t currentFrame_ = 0;
    bool updating_ = false;
    uint64_t completed_ = 0;
    std::vector<Entry*> deadEntries_;
    std::vector<Entry*> stepEntries_;          // update()'s copy of order_
    std::vector<RefPtr<Action>> stepActions_;  // update()'s copy of one target's actions
};

} // namespace tw
