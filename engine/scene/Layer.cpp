/*
 * Sizes a node to the Director's visible area and connects input listeners to its virtual
 * handlers.
 */
#include "engine/scene/Layer.h"

#include "engine/base/Context.h"
#include "engine/input/Device.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Director.h"

namespace tw {

Layer* Layer::create() { return createAndInit<Layer>(); }

bool Layer::init() {
    // Read once, here: a later change of the design size does not resize an existing layer.
    setContentSize(Context::getCurrent().getDirector().getVisibleSize());
    return true;
}

EventListenerTouchOneByOne* Layer::addTouchListener(bool swallow) {
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(swallow);
    // The handlers are virtual, so these calls reach a derived screen's overrides. The lambdas
    // hold a bare `this`; the listener is registered with the layer as its target, and Node's
    // cleanup and destructor remove it by that target.
    l->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    l->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    l->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    l->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    Context::getCurrent().getDirector().getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, this);
    return l;
}

void Layer::addAccelerometerListener() {
    Device::setAccelerometerEnabled(true);
    auto* l = EventListenerAcceleration::create([this](Acceleration* a, Event* e) { onAcceleration(a, e); });
    Context::getCurrent().getDirector().getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, this);
}

} // namespace tw
