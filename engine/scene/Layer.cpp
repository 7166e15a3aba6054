#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"

namespace tw {

Layer* Layer::create() { return createAndInit<Layer>(); }

bool Layer::init() {
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

} // namespace tw
