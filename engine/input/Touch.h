#pragma once
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace tw {

// One finger (or the mouse). Locations are in design points, origin bottom-left.
class Touch : public Ref {
public:
    Touch(int id, Vec2 location) : id_(id), start_(location), prev_(location), loc_(location) {}
    int getID() const { return id_; }
    Vec2 getLocation() const { return loc_; }
    Vec2 getPreviousLocation() const { return prev_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return loc_ - prev_; }
    void moveTo(Vec2 p) { prev_ = loc_; loc_ = p; }

private:
    int id_;
    Vec2 start_, prev_, loc_;
};

class Event {
public:
    enum class Type { Touch, Keyboard, Acceleration, Mouse, Custom };
    explicit Event(Type t) : type_(t) {}
    Type getType() const { return type_; }
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    Type type_;
    bool stopped_ = false;
};

enum class KeyCode : int {
    NONE = 0,
    BACK = 6,       // the phone's back key; desktop Escape
    BACKSPACE = 7,
    ESCAPE = 6,
    // The digit keys of the keyboard and of its number pad, 0 to 9 (the parental gate).
    DIGIT_0 = 48,
    DIGIT_9 = 57,
    F11 = 100,
};

struct Acceleration {
    double x = 0, y = 0, z = 0, timestamp = 0;
};

} // namespace tw
