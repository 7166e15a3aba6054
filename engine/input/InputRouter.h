#pragma once
#include <map>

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
// and key events, queued on the Director and delivered at the start of the next frame.
// Locations are already in design points, origin bottom-left.
class InputRouter {
public:
    static InputRouter& instance();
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

private:
    InputTap* tap_ = nullptr;
    std::map<int, RefPtr<Touch>> active_;
};

} // namespace tw
