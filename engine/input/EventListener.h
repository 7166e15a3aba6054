#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/input/Touch.h"

namespace tw {

class Node;

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, TouchAllAtOnce, Keyboard, Acceleration, PhysicsContact, MouseWheel };
    Type getType() const { return type_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

    // Dispatcher bookkeeping.
    Node* node = nullptr;        // scene-graph listeners: the node it is tied to
    int fixedPriority = 0;       // fixed listeners: 0 means tied to a node
    bool registered = false;

protected:
    explicit EventListener(Type t) : type_(t) {}

private:
    Type type_;
    bool enabled_ = true;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    void setSwallowTouches(bool on) { swallow_ = on; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    // The touch this listener holds, at most one at a time (see EventDispatcher.h).
    std::vector<RefPtr<Touch>> claimed;
    // Called from onTouchBegan: the touch held so far is no longer this listener's (it hears
    // nothing more of it), so the one being answered can be claimed instead.
    void yieldHeldTouch() { claimed.clear(); }

private:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    bool swallow_ = false;
};

class EventListenerTouchAllAtOnce : public EventListener {
public:
    static EventListenerTouchAllAtOnce* create();
    using Fn = std::function<void(const std::vector<Touch*>&, Event*)>;
    Fn onTouchesBegan, onTouchesMoved, onTouchesEnded, onTouchesCancelled;

private:
    EventListenerTouchAllAtOnce() : EventListener(Type::TouchAllAtOnce) {}
};

// The mouse wheel (or a touchpad's two-finger scroll) over a point of the canvas. `dy` is
// in wheel steps, positive away from the user (towards the top of a page). A listener
// that uses the scroll stops the event, so one scroll moves one thing.
class EventListenerMouseWheel : public EventListener {
public:
    static EventListenerMouseWheel* create();
    std::function<void(Vec2 at, float dy, Event*)> onScroll;

private:
    EventListenerMouseWheel() : EventListener(Type::MouseWheel) {}
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

class EventListenerAcceleration : public EventListener {
public:
    static EventListenerAcceleration* create(std::function<void(Acceleration*, Event*)> fn);
    std::function<void(Acceleration*, Event*)> onAcceleration;

private:
    EventListenerAcceleration() : EventListener(Type::Acceleration) {}
};

} // namespace tw
