#include "engine/input/InputRouter.h"

#include "engine/scene/Director.h"

namespace tw {

InputRouter& InputRouter::instance() {
    static InputRouter r;
    return r;
}

namespace {
// The queue holds the touch until its event is delivered: the call captures a plain
// pointer, small enough for std::function to keep without allocating.
void deliver(EventDispatcher::TouchPhase phase, const RefPtr<Touch>& t) {
    Director::getInstance()->queueInput(
        [phase, touch = t.get()] { Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, touch); },
        RefPtr<Ref>(t.get()));
}
} // namespace

void InputRouter::touchDown(int id, Vec2 p) {
    if (tap_) tap_->touch(EventDispatcher::TouchPhase::Began, id, p);
    if (active_.count(id)) touchUp(id, p);
    auto* t = new Touch(id, p);
    RefPtr<Touch> ref(t);
    t->release();
    active_[id] = ref;
    deliver(EventDispatcher::TouchPhase::Began, ref);
}

void InputRouter::touchMove(int id, Vec2 p) {
    auto it = active_.find(id);
    if (it == active_.end()) return;
    if (tap_) tap_->touch(EventDispatcher::TouchPhase::Moved, id, p);
    Touch* t = it->second.get();
    // The location changes when the move is delivered, so a handler sees it in order.
    Director::getInstance()->queueInput(
        [t, p] {
            t->moveTo(p);
            Director::getInstance()->getEventDispatcher()->dispatchTouch(EventDispatcher::TouchPhase::Moved, t);
        },
        RefPtr<Ref>(t));
}

void InputRouter::touchUp(int id, Vec2 p) {
    auto it = active_.find(id);
    if (it == active_.end()) return;
    if (tap_) tap_->touch(EventDispatcher::TouchPhase::Ended, id, p);
    RefPtr<Touch> t = it->second;
    active_.erase(it);
    Director::getInstance()->queueInput(
        [touch = t.get(), p] {
            if (touch->getLocation() != p) touch->moveTo(p);
            Director::getInstance()->getEventDispatcher()->dispatchTouch(EventDispatcher::TouchPhase::Ended, touch);
        },
        RefPtr<Ref>(t.get()));
}

void InputRouter::touchCancel(int id) {
    auto it = active_.find(id);
    if (it == active_.end()) return;
    if (tap_) tap_->touch(EventDispatcher::TouchPhase::Cancelled, id, it->second->getLocation());
    RefPtr<Touch> t = it->second;
    active_.erase(it);
    deliver(EventDispatcher::TouchPhase::Cancelled, t);
}

void InputRouter::keyDown(KeyCode code) {
    if (tap_) tap_->key(code, true);
    Director::getInstance()->queueInput([code] { Director::getInstance()->getEventDispatcher()->dispatchKey(code, true); });
}

void InputRouter::keyUp(KeyCode code) {
    if (tap_) tap_->key(code, false);
    Director::getInstance()->queueInput([code] { Director::getInstance()->getEventDispatcher()->dispatchKey(code, false); });
}

void InputRouter::wheel(Vec2 at, float dy) {
    if (tap_) tap_->wheel(at, dy);
    Director::getInstance()->queueInput([at, dy] { Director::getInstance()->getEventDispatcher()->dispatchWheel(at, dy); });
}

void InputRouter::reset() { active_.clear(); }

} // namespace tw
