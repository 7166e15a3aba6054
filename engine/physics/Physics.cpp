/*
 * Both factories return an object already handed to autorelease(), so the caller gets a pointer it
 * does not own and must not delete.
 */
#include "engine/physics/Physics.h"

namespace tw {

PhysicsBody* PhysicsBody::createEdgeBox(const Size& size, const PhysicsMaterial& material, float border,
                                        const Vec2& offset) {
    auto* b = new PhysicsBody();
    b->size_ = size;
    b->material_ = material;
    b->border_ = border;
    b->offset_ = offset;
    b->autorelease();
    return b;
}

EventListenerPhysicsContact* EventListenerPhysicsContact::create() {
    auto* l = new EventListenerPhysicsContact();
    l->autorelease();
    return l;
}

} // namespace tw
