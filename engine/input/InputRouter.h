#pragma once
#include <map>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/Touch.h"

namespace tw {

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
    // Forget fingers still down (a scene change or reset).
    void reset();
    bool isDown(int id) const { return active_.count(id) > 0; }

private:
    std::map<int, RefPtr<Touch>> active_;
};

} // namespace tw
