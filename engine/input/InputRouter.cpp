#include "engine/input/InputRouter.h"

#include "engine/scene/Director.h"

namespace tw {

InputRouter& InputRouter::instance() {
    static InputRouter r;
    return r;
}

namespace {
void deliver(EventDispatcher::TouchPhase phase, RefPtr<Touch> t) {
    Director::getInstance()->queueInput([phase, t] {
        Director::getInstance()->getEventDispatcher()->dispatchTouches(phase, {t.get()});
    });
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
    RefPtr<Touch> t = it->second;
    // The location changes when the move is delivered, so a handler sees it in order.
    Director::getInstance()->queueInput([t, p] {
        t->moveTo(p);
        Director::getInstance()->getEventDispatcher()->dispatchTouches(EventDispatcher::TouchPhase::Moved, {t.get()});
    });
}

void InputRouter::touchUp(int id, Vec2 p) {
    auto it = active_.find(id);
    if (it == active_.end()) return;
    if (tap_) tap_->touch(EventDispatcher::TouchPhase::Ended, id, p);
    RefPtr<Touch> t = it->second;
    active_.erase(it);
    Director::getInstance()->queueInput([t, p] {
        if (t->getLocation() != p) t->moveTo(p);
        Director::getInstance()->getEventDispatcher()->dispatchTouches(EventDispatcher::TouchPhase::Ended, {t.get()});
    });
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
