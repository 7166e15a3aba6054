#pragma once
// The characters of a room answer a touch at any time: each has a short animation of its
// own (a wiggle, a hop, a head tilt, drawn in its scene file) and a sound (a bark, a happy
// sigh, a giggle). The answer plays on a timeline of its own, made from the character's
// file and run beside the one its steps and idle loop play, and it animates only parts
// those never touch (the puppy's rig as a whole, the girl's face): so it never cuts a
// step's animation or sound and never moves the steps on. One answer at a time per
// character: a touch while it answers does nothing more, so mashing stacks no sounds.
//
// The trace gets "reaction" with "node" (the character's path in the scene file).
#include <span>
#include <vector>

#include "engine/base/Geometry.h"

namespace tw {
class Node;
class Timeline;
} // namespace tw
class Music;

// One character of a room and its answer.
struct Reaction {
    const char* node;   // below the scene file's root: "dogs/dog1", "girl"
    const char* file;   // the character's scene file, which holds the animation
    const char* anim;   // "wiggle", "hop", "tilt"
    const char* sound;  // played once, beside whatever else plays
};

class Reactions {
public:
    // Finds each character below `root` (the tree of scene file `file`) and runs its
    // answer's timeline on it, paused. A character or animation the file lacks is an asset
    // problem (fatal under --strict-assets); outside strict mode it never answers.
    void bind(tw::Node* root, const char* file, std::span<const Reaction> cast);
    // A touch at `world`: the character it lands on answers, unless it is answering
    // already. Whether one answered.
    bool touched(tw::Vec2 world, Music& sound);
    // Whether the character at `node` is answering now.
    bool answering(const char* node) const;

private:
    struct Character {
        const Reaction* row;
        tw::Node* node;
        tw::Timeline* timeline;
        bool busy;
    };
    std::vector<Character> cast_;
};
