/*
 * Collects finger, key and wheel reports in a queue and hands them to the dispatcher later, in
 * order of arrival. Reports that are taken up are also shown to tap_, if one is set, at the time
 * they come in. The map active_ ties a finger's id to the Touch made when it went down, so its
 * moves and its lift or cancel carry the same object, which is how the dispatcher recognises a
 * claim.
 */
#include "engine/input/InputRouter.h"

namespace tw {

void InputRouter::queueTouch(EventDispatcher::TouchPhase phase, const RefPtr<Touch>& t, Vec2 at) {
    Queued& q = input_.emplace_back();
    q.kind = Queued::Kind::Touch;
    q.phase = phase;
    q.touch = t;
    q.at = at;
}

void InputRouter::queue(std::function<void()> deliver) {
    Queued& q = input_.emplace_back();
    q.call = std::move(deliver);
}

void InputRouter::touchDown(int id, Vec2 p) {
    if (tap_) tap_->touch(EventDispatcher::TouchPhase::Began, id, p);
    if (active_.count(id)) touchUp(id, p);
    auto* t = new Touch(id, p);
    RefPtr<Touch> ref(t);
    // The RefPtr has its own reference, so the one that came with new is given back.
    t->release();
    active_[id] = ref;
    queueTouch(EventDispatcher::TouchPhase::Began, ref, p);
}

void InputRouter::touchMove(int id, Vec2 p) {
    auto it = active_.find(id);
    // A finger that is not down, or was forgotten by reset(), is ignored before the tap hears of
    // it.
    if (it == active_.end()) return;
    if (tap_) tap_->touch(EventDispatcher::TouchPhase::Moved, id, p);
    queueTouch(EventDispatcher::TouchPhase::Moved, it->second, p);
}

void InputRouter::touchUp(int id, Vec2 p) {
    auto it = active_.find(id);
    if (it == active_.end()) return;
    if (tap_) tap_->touch(EventDispatcher::TouchPhase::Ended, id, p);
    RefPtr<Touch> t = it->second;
    active_.erase(it);
    queueTouch(EventDispatcher::TouchPhase::Ended, t, p);
}

void InputRouter::touchCancel(int id) {
    auto it = active_.find(id);
    if (it == active_.end()) return;
    if (tap_) tap_->touch(EventDispatcher::TouchPhase::Cancelled, id, it->second->getLocation());
    RefPtr<Touch> t = it->second;
    active_.erase(it);
    queueTouch(EventDispatcher::TouchPhase::Cancelled, t, t->getLocation());
}

void InputRouter::keyDown(KeyCode code) {
    if (tap_) tap_->key(code, true);
    Queued& q = input_.emplace_back();
    q.kind = Queued::Kind::Key;
    q.key = code;
    q.pressed = true;
}

void InputRouter::keyUp(KeyCode code) {
    if (tap_) tap_->key(code, false);
    Queued& q = input_.emplace_back();
    q.kind = Queued::Kind::Key;
    q.key = code;
    q.pressed = false;
}

void InputRouter::wheel(Vec2 at, float dy) {
    if (tap_) tap_->wheel(at, dy);
    Queued& q = input_.emplace_back();
    q.kind = Queued::Kind::Wheel;
    q.at = at;
    q.dy = dy;
}

void InputRouter::reset() { active_.clear(); }

void InputRouter::deliver(Queued& in) {
    switch (in.kind) {
    case Queued::Kind::Touch: {
        Touch* t = in.touch.get();
        if (in.phase == EventDispatcher::TouchPhase::Moved) t->moveTo(in.at);
        // A lift may come at a new point. After a last move to (10, 20), a lift at (12, 20) moves
        // the touch first, while one at (10, 20) leaves it alone.
        if (in.phase == EventDispatcher::TouchPhase::Ended && t->getLocation() != in.at) t->moveTo(in.at);
        dispatcher_.dispatchTouch(in.phase, t);
        break;
    }
    case Queued::Kind::Key: dispatcher_.dispatchKey(in.key, in.pressed); break;
    case Queued::Kind::Wheel: dispatcher_.dispatchWheel(in.at, in.dy); break;
    case Queued::Kind::Call:
        if (in.call) in.call();
        break;
    }
}

void InputRouter::deliverQueued() {
    // Swapping leaves input_ free for what handlers queue meanwhile, which waits for the next
    // delivery and does not disturb this loop.
    delivering_.swap(input_);
    for (auto& in : delivering_) deliver(in);
    delivering_.clear();
}

void InputRouter::clearQueue() {
    input_.clear();
    delivering_.clear();
}

} // namespace tw
