#pragma once
// The idle coach of every room. When a step waits for the child and nothing has happened
// for kStill seconds (no touch, and the steps have not moved on), a hand shows the way:
// for a tap it taps the offered thing; for a drag it presses on the thing and travels to
// where it must go (and rubs there, for a bath tool), while the step's spoken prompt
// plays. It shows again every kRepeat seconds and goes at the first touch. It only looks:
// it never offers, starts or times a step, and takes no touch.
//
// The trace gets "coach" with "room", "step" (the name of the node the step is started
// from) and "target" (the node the hand ends on: the drop target of a drag, the thing
// itself for a tap) at each showing.
#include <optional>

#include "engine/scene/Node.h"

namespace tw {
class Sprite;
}

// One way the child can go on: the thing to touch and, for a drag, where it goes.
struct CoachWay {
    const char* step;              // the trace's name of the step: the touched node's path
    tw::Node* from;                // what the child touches
    tw::Node* to = nullptr;        // where it is carried; null for a tap
    const char* target = nullptr;  // the trace's name of `to`; null for a tap (the step)
    const char* prompt = nullptr;  // the clip the coach says, or null
    bool rubs = false;             // the thing is rubbed on `to` until the bar is full
};

// What the coach asks of the room it helps. The activity frame answers for every room.
class CoachRoom {
public:
    // The room's name in the trace ("eating").
    virtual const char* coachName() const = 0;
    // The first way on that the child can see now, if any.
    virtual std::optional<CoachWay> wayOn() = 0;
    // Whether the coach may show now: nothing covers the room, its touches are let in and
    // no finger carries anything.
    virtual bool coachMayShow() = 0;
    virtual void sayPrompt(const char* clip) = 0;
    // The room's own hint hand, hidden while the coach's shows so that one hand points.
    virtual tw::Node* roomHint() = 0;

protected:
    ~CoachRoom() = default;
};

class Coach : public tw::Node {
public:
    static Coach* create(CoachRoom& room);

    // Something happened (a step offered, picked or done; the room came in): the hand
    // goes and the stillness is counted again from now.
    void restart();
    // A finger touched the room: the same.
    void touched() { restart(); }
    // The room is being left: nothing more until restart().
    void stop();

    // Whether the hand is showing the way now.
    bool showing() const;

    static constexpr float kStill = 5.0f;
    static constexpr float kRepeat = 8.0f;
    // The fingertip of "hand-XS.png" (90 x 100), from its bottom-left corner.
    static constexpr tw::Vec2 kFingertip{10, 86};

private:
    explicit Coach(CoachRoom& room) : room_(room) {}
    bool initHand();
    void waitFor(float seconds);
    void check();
    void show(const CoachWay& way);
    void endGesture();

    CoachRoom& room_;
    tw::Sprite* hand_ = nullptr;
    // The room's hint hand was showing and the coach hid it for the gesture.
    bool hidRoomHint_ = false;
};
