#pragma once
#include "engine/base/Geometry.h"

namespace tw {
class Node;
}

namespace steps {

// What the step machine asks of the room it runs in, and nothing more: the room's sounds,
// its touch gate, the hint hand, the bursts and the spark, and the end of the last round.
// The activity frame answers for every room.
class StepRoom {
public:
    // The layer: it runs the room's own scripts, and touches come in its coordinates.
    virtual tw::Node* stage() = 0;
    virtual void sound(const char* file, bool looped) = 0;
    virtual void stopSounds() = 0;
    virtual void openGate() = 0;
    virtual void closeGate() = 0;
    virtual void moveHint(tw::Vec2 at) = 0;
    virtual void showHint(bool shown) = 0;
    // The big burst again where it stands.
    virtual void burst() = 0;
    virtual void stopSpark() = 0;
    // The endless pulse that says "touch me".
    virtual void pulse(tw::Node* node) = 0;
    // The last round is over: the cheers and the level-complete popup.
    virtual void finished() = 0;
    // The steps moved on: one was offered, started, picked, dropped, done or let go.
    virtual void stepsChanged() = 0;

protected:
    ~StepRoom() = default;
};

} // namespace steps
