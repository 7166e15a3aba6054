#pragma once
#include <cstddef>
#include <cstdint>

namespace tw {

class Action;
class Node;

// What the scene graph asks of the actions that run on its nodes: a node runs, finds and
// stops its own, and the Director steps them all once a frame. The action manager
// (engine/actions/ActionManager.h) answers, so the scene never includes the actions.
class NodeActions {
public:
    virtual void addAction(Action* action, Node* target) = 0;
    virtual void removeAction(Action* action) = 0;
    virtual void removeAllActionsFromTarget(const Node* target) = 0;
    virtual void removeActionByTag(int tag, const Node* target) = 0;
    virtual Action* getActionByTag(int tag, const Node* target) const = 0;
    virtual size_t getNumberOfRunningActionsInTarget(const Node* target) const = 0;

    // The start of frame `frame`, and every running target's actions stepped by dt.
    virtual void beginFrame(uint64_t frame) = 0;
    virtual void update(float dt, uint64_t frame) = 0;
    virtual void removeAll() = 0;

protected:
    ~NodeActions() = default;
};

} // namespace tw
