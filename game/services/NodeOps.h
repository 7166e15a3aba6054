#pragma once
#include <functional>

#include "engine/base/Geometry.h"

namespace tw {
class Action;
class Node;
} // namespace tw

// Small node operations every screen needs, written once.
namespace nodeops {

// Runs `fn` on `node` after `delay` seconds of frame time; it stops with the node's actions
// and pauses with the frame loop. A `tag` other than -1 lets the caller cancel it by tag.
// Returns the running action.
tw::Action* after(tw::Node* node, float delay, std::function<void()> fn, int tag = -1);

// Runs `fn` on `node` every `interval` seconds of frame time until it returns true (the
// two-second polls of a settings flag). One action serves the whole wait, so a poll that
// finds nothing allocates nothing; it stops with the node's actions, as `after` does.
tw::Action* every(tw::Node* node, float interval, std::function<bool()> fn);

// Names `node` and puts its centre at the centre of the 960 x 640 canvas; returns it.
tw::Node* centred(tw::Node* node, const char* name);

// Whether `p`, in the coordinates of the node's parent, falls in the node's bounding box.
// A null node is never hit. `hits` asks nothing about visibility, `hitsShown` wants the node
// itself visible, `hitsOnScreen` wants it and every node above it visible.
bool hits(const tw::Node* node, tw::Vec2 p);
bool hitsShown(const tw::Node* node, tw::Vec2 p);
bool hitsOnScreen(const tw::Node* node, tw::Vec2 p);

} // namespace nodeops
