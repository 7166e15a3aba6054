/*
 * Flips a touch's y to count from the top, using the visible height.
 */
#include "engine/input/Touch.h"

#include "engine/scene/Director.h"

namespace tw {

Vec2 Touch::getLocationInView() const {
    return {loc_.x, Director::getInstance()->getVisibleSize().height - loc_.y};
}

} // namespace tw
