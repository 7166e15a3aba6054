#pragma once
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace tw {

// Intrusive reference count. A factory returns an object held only by the current
// release pool; whoever keeps it calls retain(). The pool drops its reference at the
// end of the frame, so an object nobody kept dies there, never in the middle of a step.
class Ref {
public:
    void retain() { ++refCount_; }
    void release();
    Ref* autorelease();
    uint32_t getReferenceCount() const { return refCount_; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    uint32_t refCount_ = 1;
};

// The pool of the current context (engine/base/Context.h), drained at the end of every frame.
class ReleasePool {
public:
    ReleasePool() = default;
    ReleasePool(const ReleasePool&) = delete;
    ReleasePool& operator=(const ReleasePool&) = delete;
    void add(Ref* r) { objects_.push_back(r); }
    // Releases every object added so far; objects added while draining wait for the next drain.
    void drain();
    bool contains(const Ref* r) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

// Owning smart pointer over Ref (retain on copy, release on reset).
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
    RefPtr(const RefPtr& o) : p_(o.p_) { if (p_) p_->retain(); }
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~RefPtr() { if (p_) p_->release(); }
    RefPtr& operator=(RefPtr o) { std::swap(p_, o.p_); return *this; }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) { std::swap(p_, o.p_); }

private:
    T* p_ = nullptr;
};

// Standard factory body: construct, initialise, hand to the release pool; null on failure.
// An init() that throws (a missing asset in strict mode) leaves the object to the pool too,
// so it goes with the next drain like any other.
template <class T, class... Args>
T* createAndInit(Args&&... args) {
    T* obj = new (std::nothrow) T();
    if (!obj) return nullptr;
    try {
        if (!obj->init(std::forward<Args>(args)...)) {
            delete obj;
            return nullptr;
        }
    } catch (...) {
        obj->autorelease();
        throw;
    }
    obj->autorelease();
    return obj;
}

} // namespace tw

#include <new>
