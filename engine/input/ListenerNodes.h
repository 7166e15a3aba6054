#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tw {

class Node;
class Ref;

// What the event dispatcher asks about the nodes that listeners are tied to. The scene
// graph answers (the Director, which owns the dispatcher), so input knows nodes by name
// only and never includes the scene.
class ListenerNodes {
public:
    // Changes whenever the running scene's draw order may have changed: the scene graph
    // changed, or another scene runs.
    virtual uint64_t graphVersion() const = 0;
    virtual const Node* runningScene() const = 0;
    // The running scene's nodes in tree order and each one's global z (nothing without a
    // running scene). The dispatcher sorts them by z, ties in tree order.
    virtual void collectInDrawOrder(std::vector<Node*>& nodes, std::vector<float>& globalZ) = 0;
    virtual bool isRunning(const Node* node) const = 0;
    // The node as the reference-counted object a dispatch holds while it runs.
    virtual Ref* asRef(Node* node) const = 0;
    // How a misuse report names the node.
    virtual std::string describe(const Node* node) const = 0;

protected:
    ~ListenerNodes() = default;
};

} // namespace tw
