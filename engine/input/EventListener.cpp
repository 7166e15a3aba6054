/*
 * Makes the listeners, each handed to autorelease before it is returned, so a caller that wants to
 * keep one must hold a reference; registering it with the dispatcher does that too.
 */
#include "engine/input/EventListener.h"

namespace tw {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    auto* l = new EventListenerTouchAllAtOnce();
    l->autorelease();
    return l;
}

EventListenerMouseWheel* EventListenerMouseWheel::create() {
    auto* l = new EventListenerMouseWheel();
    l->autorelease();
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new EventListenerKeyboard();
    l->autorelease();
    return l;
}

// The callback may be empty: dispatchAcceleration() tests it before the call.
EventListenerAcceleration* EventListenerAcceleration::create(std::function<void(Acceleration*, Event*)> fn) {
    auto* l = new EventListenerAcceleration();
    l->onAcceleration = std::move(fn);
    l->autorelease();
    return l;
}

} // namespace tw
