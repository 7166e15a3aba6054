#pragma once
#include <string>

#include "engine/scene/Node.h"

namespace tw {

class Timeline;

// Loads scene files (the format is described in FORMAT.md next to this file).
//
// Files are resolved through the search paths and parsed once per resolved path. Every
// fault found in a file (missing file, bad JSON, unknown field or type, a value of the
// wrong shape, a nested file that includes itself) is an asset problem naming the file
// and the node; outside strict mode the loader carries on with what it could read.
class SceneReader {
public:
    // The file's node tree (autoreleased). A missing or unreadable file gives an empty node.
    static Node* createNode(const std::string& file);
    // A new timeline of the file (autoreleased); run it on the file's root or on any node
    // holding a copy of that tree. A file without a timeline gives one with no tracks.
    static Timeline* createTimeline(const std::string& file);
    // The file's timeline run on `node` and paused at frame 0: how screens pose a tree
    // before they choose an animation.
    static Timeline* runTimelinePaused(Node* node, const std::string& file);
    // Forgets every parsed file (for files rewritten while running).
    static void purgeCache();
};

// The direct child `name` of `parent`. A missing one is an asset problem that names the
// parent and the child; outside strict mode the caller gets a stand-in instead (see
// adoptStandIn), so a broken or missing scene file never leaves the game holding null.
Node* findChild(Node* parent, const std::string& name);

// The lookup findChild makes: reports a missing child, and gives null for it.
Node* lookupChild(Node* parent, const std::string& name);
void reportWrongChildType(Node* parent, const std::string& name);

// Makes `standIn` stand for the child `name` that `parent` lacks: named like it, hidden,
// without size and far off the canvas, so that neither a touch nor the game's own hit
// tests ever find it, yet actions, timelines and lookups on it behave. It becomes a child
// of `parent` (or, without a parent, is kept as long as the context's Director, one per
// name and type).
Node* adoptStandIn(Node* parent, const std::string& name, Node* standIn);

// The same, of a given type; a child of another type is an asset problem too, and gets a
// stand-in of the type asked for.
template <class T>
T* findChild(Node* parent, const std::string& name) {
    Node* n = lookupChild(parent, name);
    if (T* t = dynamic_cast<T*>(n)) return t;
    if (n) reportWrongChildType(parent, name);
    return static_cast<T*>(adoptStandIn(parent, name, T::create()));
}

// Walks a path of child names ("a/b/c"; "" is `root` itself) and reports the first
// missing name like findChild does.
Node* findPath(Node* root, const std::string& path);

// The same walk without reporting anything: null when a name is missing.
Node* descendantByPath(Node* root, const std::string& path);

// Names down to `node` from as far up as its ancestors have names ("root/playBtn/play"),
// for messages.
std::string nodePathOf(const Node* node);

} // namespace tw
