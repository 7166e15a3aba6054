/*
 * Deletes an object when its last reference goes. Draining swaps the pool's list out first, so a
 * destructor that autoreleases something cannot disturb the loop over it.
 */
#include "engine/base/Ref.h"

#include <algorithm>

#include "engine/base/Context.h"

namespace tw {

Ref::~Ref() = default;

void Ref::release() {
    assert(refCount_ > 0);
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    Context::getCurrent().getReleasePool().add(this);
    return this;
}

void ReleasePool::drain() {
    std::vector<Ref*> batch;
    batch.swap(objects_);
    for (Ref* r : batch) r->release();
}

bool ReleasePool::contains(const Ref* r) const {
    return std::find(objects_.begin(), objects_.end(), r) != objects_.end();
}

} // namespace tw
