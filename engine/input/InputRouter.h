#pragma once
#include <functional>
#include <map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"

namespace tw {

// Sees every input the router is handed, in order, before it is queued (a session
// recorder). Moves and ups of a finger that is not down are not passed on: they do nothing.
class InputTap {
public:
    virtual ~InputTap() = default;
    virtual void touch(EventDispatcher::TouchPhase phase, int id, Vec2 p) = 0;
    virtual void key(KeyCode code, bool pressed) = 0;
    virtual void wheel(Vec2 at, float dy) = 0;
};

// Turns platform input (a window's mouse and fingers, or a script's taps) into touches
// and key events for `dispatcher`, queued and delivered at the start of the next frame
// (the Director, which owns both, calls deliverQueued()). Locations are already in design
// points, origin bottom-left.
class InputRouter {
public:
    explicit InputRouter(EventDispatcher& dispatcher) : dispatcher_(dispatcher) {}
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;
    void touchDown(int id, Vec2 p);
    void touchMove(int id, Vec2 p);
    void touchUp(int id, Vec2 p);
    void touchCancel(int id);
    void keyDown(KeyCode code);
    void keyUp(KeyCode code);
    // The mouse wheel at a point, in wheel steps (positive: away from the user).
    void wheel(Vec2 at, float dy);
    // Forget fingers still down (a scene change or reset).
    void reset();
    bool isDown(int id) const { return active_.count(id) > 0; }
    // At most one tap; nullptr removes it. Not owned.
    void setTap(InputTap* tap) { tap_ = tap; }

    // Input from the platform that is no touch, key or wheel (the window's close button),
    // delivered in its place among them.
    void queue(std::function<void()> deliver);
    // Delivers what was queued before the call; what is queued meanwhile waits for the
    // next frame.
    void deliverQueued();
    // Drops what is queued and not delivered.
    void clearQueue();

private:
    // One input as it waits for its frame: plain values, so that queueing a move of a drag
    // allocates nothing. A move's or a lift's point becomes the touch's when it is delivered,
    // so a handler sees the points in order.
    struct Queued {
        enum class Kind { Touch, Key, Wheel, Call } kind = Kind::Call;
        EventDispatcher::TouchPhase phase = EventDispatcher::TouchPhase::Began;
        RefPtr<Touch> touch;
        Vec2 at;
        KeyCode key = KeyCode::NONE;
        bool pressed = false;
        float dy = 0;
        std::function<void()> call;
    };
    void queueTouch(EventDispatcher::TouchPhase phase, const RefPtr<Touch>& t, Vec2 at);
    void deliver(Queued& in);

    EventDispatcher& dispatcher_;
    InputTap* tap_ = nullptr;
    std::map<int, RefPtr<Touch>> active_;
    // Two queues, swapped each frame: input queued while a frame delivers waits for the next,
    // and both keep their storage.
    std::vector<Queued> input_, delivering_;
};

} // namespace tw
