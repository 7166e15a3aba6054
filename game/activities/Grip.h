#pragma once
#include <optional>

#include "engine/input/Touch.h"

// Which finger holds a room's item: the one that picked it. Only that finger moves it,
// drops it or lets it go home; every other finger (a second hand, a resting palm) is
// ignored by the item, though it may still press a button or make the sparkle. A room
// holds one thing at a time, so one grip serves all its tools and steps.
class Grip {
public:
    bool free() const { return !finger_; }
    bool heldBy(const tw::Touch* touch) const { return touch && finger_ == touch->getID(); }
    void take(const tw::Touch* touch) { finger_ = touch ? std::optional<int>(touch->getID()) : std::nullopt; }
    void letGo() { finger_.reset(); }

private:
    std::optional<int> finger_;
};
