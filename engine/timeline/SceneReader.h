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

// The direct child `name` of `parent`; a missing one is an asset problem that names the
// parent and the child (null outside strict mode).
Node* findChild(Node* parent, const std::string& name);

void reportWrongChildType(Node* parent, const std::string& name);

// The same, of a given type; a child of another type is an asset problem too.
template <class T>
T* findChild(Node* parent, const std::string& name) {
    Node* n = findChild(parent, name);
    if (!n) return nullptr;
    T* t = dynamic_cast<T*>(n);
    if (!t) reportWrongChildType(parent, name);
    return t;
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
