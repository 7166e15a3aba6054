#pragma once
#include <functional>

#include "engine/base/Color.h"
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

// Tints `node` and every node below it (a node's colour tints only its own picture).
void tint(tw::Node* node, const tw::Color3B& color);

// Names `node` and puts its centre at the centre of the 960 x 640 canvas; returns it.
tw::Node* centred(tw::Node* node, const char* name);

// --- the one hit rule of every screen ---
//
// A control answers a touch when the child can see it and the touch falls in its touch
// area. What the child cannot see takes no touch: a node hidden itself or inside a hidden
// panel, a node whose opacity, cascaded from the nodes above it, is 0, a node shrunk to
// nothing, and a node under an open popup, dialog, banner or loading overlay (each of those
// takes every touch first while it shows, so nothing beneath it hears one).

// The smallest touch area a child's finger can be trusted to hit, in design points.
inline constexpr float kMinTouch = 80;

// The node's bounding box in its parent's coordinates, grown evenly about its centre to at
// least kMinTouch design points each way. The art keeps its size; only the target grows.
tw::Rect touchArea(const tw::Node* node);
// The node and every node above it shown, at a size and an opacity above nothing.
bool onScreen(const tw::Node* node);
// The rule: on screen, and `p` (in the coordinates of the node's parent) in its touch area.
bool takesTouch(const tw::Node* node, tw::Vec2 p);
// A dragged item reaches a drop target: the item's box meets the target's touch area (both
// in their parents' coordinates, which scene files lay out as the layer's).
bool meets(const tw::Node* item, const tw::Node* target);
// Whether `p`, in the coordinates of the node's parent, falls in the node's bounding box,
// asking nothing else (a null node is never hit).
bool hits(const tw::Node* node, tw::Vec2 p);

} // namespace nodeops
