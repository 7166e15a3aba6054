#pragma once
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

namespace tw {

class EventListenerTouchOneByOne;

// A full-screen node that game screens derive from. Its touch, key and accelerometer
// operations are virtual so that a screen can bind listeners to its own overrides.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

    virtual bool onTouchBegan(Touch*, Event*) { return false; }
    virtual void onTouchMoved(Touch*, Event*) {}
    virtual void onTouchEnded(Touch*, Event*) {}
    virtual void onTouchCancelled(Touch*, Event*) {}
    virtual void onKeyReleased(KeyCode, Event*) {}
    virtual void onAcceleration(Acceleration*, Event*) {}

    // A single-touch listener bound to the four touch operations above, registered with
    // this layer's scene-graph priority.
    EventListenerTouchOneByOne* addTouchListener(bool swallow);
    // Switches the accelerometer on and binds its readings to onAcceleration.
    void addAccelerometerListener();
};

} // namespace tw
