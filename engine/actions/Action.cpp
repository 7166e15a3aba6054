/*
 * Turns elapsed time into changes on a node: moves, scales, fades, visibility, callbacks, and
 * actions that combine other actions. Time enters through step(), which adds it up and hands a
 * progress of 0 to 1 to update(), where the node is changed. The combining actions retain their
 * children, start them on their own target and drive them mostly through update(), so a child's
 * own elapsed time is used only when RepeatForever steps it. startWithTarget() has to come before
 * step() or update(), since it records the starting values and resets the progress.
 */
#include "engine/actions/Action.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace tw {

namespace {
// Every create() ends here: the new action is handed to the autorelease pool, so a caller that
// wants to keep it must retain it, as the combining actions do with their children.
template <class T>
T* finish(T* a) {
    a->autorelease();
    return a;
}
} // namespace

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    // A zero duration would divide by zero, so it counts as complete at once.
    double t = duration_ > 0 ? std::min(1.0, elapsed_ / duration_) : 1.0;
    // The same tolerance as in isDone(), so an action that reports itself done has also received
    // exactly 1. With a duration of 1.0 and 0.999995 elapsed, progress becomes 1.0.
    if (elapsed_ >= duration_ - kTimeEpsilon) t = 1.0;
    update(static_cast<float>(t));
}

// --- MoveTo / MoveBy ---
MoveTo* MoveTo::create(float duration, const Vec2& to) {
    auto* a = new MoveTo();
    a->initWithDuration(duration);
    a->end_ = to;
    return finish(a);
}
void MoveTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // Read at the start, not in create(), so a move inside a sequence begins where the earlier
    // steps left the node.
    start_ = t->getPosition();
    delta_ = end_ - start_;
}
void MoveTo::update(float t) {
    // The last update sets end_ itself, so rounding in start_ + delta_ * t can't leave the node
    // slightly off.
    if (target_) target_->setPosition(t >= 1 ? end_ : start_ + delta_ * t);
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = new MoveBy();
    a->initWithDuration(duration);
    a->delta_ = delta;
    return finish(a);
}
void MoveBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // Forgets what the last run applied but leaves the node where it is, so each repeat moves it a
    // further delta_.
    applied_ = Vec2();
}
void MoveBy::update(float t) {
    if (!target_) return;
    // Apply only the increment, so moves running together add up.
    Vec2 want = delta_ * t;
    target_->setPosition(target_->getPosition() + (want - applied_));
    // With a delta of 100, progress 0.25 then 0.75 moves the node by 25 and then by 50. If an
    // easing curve steps back, the increment is negative.
    applied_ = want;
}

// --- ScaleTo ---
ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    auto* a = new ScaleTo();
    a->initWithDuration(duration);
    a->endX_ = sx;
    a->endY_ = sy;
    return finish(a);
}
void ScaleTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    startX_ = t->getScaleX();
    startY_ = t->getScaleY();
}
void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(startX_ + (endX_ - startX_) * t);
    target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

// --- FadeTo ---
FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo();
    a->initWithDuration(duration);
    a->to_ = opacity;
    return finish(a);
}
void FadeTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    from_ = t->getOpacity();
}
void FadeTo::update(float t) {
    // Adding 0.5 makes the cast round to nearest instead of down: from 255 to 0 at t = 0.5 gives
    // 127.5 + 0.5 = 128.
    if (target_) target_->setOpacity(static_cast<uint8_t>(from_ + (to_ - from_) * t + 0.5f));
}

DelayTime* DelayTime::create(float duration) {
    auto* a = new DelayTime();
    a->initWithDuration(duration);
    return finish(a);
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* a = new CallFunc();
    a->fn_ = std::move(fn);
    return finish(a);
}
void CallFunc::execute() {
    if (!fn_) return;
    // Keep the target alive while the callback runs: it may remove the node.
    RefPtr<Node> keep(target_);
    // The callback may also drop the last other reference to this action, which would destroy fn_
    // while it is running.
    RefPtr<Action> self(this);
    fn_();
}

Show* Show::create() { return finish(new Show()); }
void Show::execute() { if (target_) target_->setVisible(true); }
Hide* Hide::create() { return finish(new Hide()); }
void Hide::execute() { if (target_) target_->setVisible(false); }

// --- Sequence ---
Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}
// Null entries are skipped. Each step's start is the sum of the durations before it: steps of 0.5,
// 0 and 1.0 s start at 0, 0.5 and 0.5, and the whole lasts 1.5 s.
Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence();
    double t = 0;
    for (auto* a : actions) {
        if (!a) continue;
        a->retain();
        s->actions_.push_back(a);
        s->starts_.push_back(t);
        t += a->getDuration();
    }
    s->initWithDuration(t);
    return finish(s);
}
Sequence::~Sequence() {
    for (auto* a : actions_) a->release();
}
void Sequence::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    current_ = 0;
    currentStarted_ = false;
    finished_ = false;
}
void Sequence::stop() {
    // Only the current step can be running; earlier ones were stopped as they finished and later
    // ones haven't started.
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    ActionInterval::stop();
}
void Sequence::step(float dt) {
    elapsed_ += dt;
    // Passes the time on in double instead of as a float progress. Only the argument is capped:
    // elapsed_ runs past the end so that RepeatForever can read the overshoot.
    advance(std::min(elapsed_, duration_));
}
void Sequence::update(float t) { advance(t >= 1.0f ? duration_ : t * duration_); }
void Sequence::advance(double now) {
    if (actions_.empty()) return;
    RefPtr<Action> self(this);  // a step's callback may stop this very sequence
    Node* target = target_;
    // An eased sequence may move backwards in time: restart from the step holding `now`.
    if (current_ < actions_.size() && now < starts_[current_] - kTimeEpsilon) {
        if (currentStarted_) actions_[current_]->stop();
        while (current_ > 0 && now < starts_[current_] - kTimeEpsilon) --current_;
        // The step found is started afresh below, so it takes its starting values from the node as
        // it is now.
        currentStarted_ = false;
        finished_ = false;
    }
    // A callback that stops the sequence clears target_, which ends the loop.
    while (!finished_ && target_ == target && target) {
        FiniteTimeAction* a = actions_[current_];
        if (!currentStarted_) {
            a->startWithTarget(target);
            currentStarted_ = true;
        }
        double start = starts_[current_];
        double end = start + a->getDuration();
        if (now >= end - kTimeEpsilon) {
            a->update(1.0f);
            // stop() has already stopped this step, so neither it nor the position in the list may
            // be touched again.
            if (target_ != target) return;  // stopped from inside the step
            a->stop();
            if (current_ + 1 >= actions_.size()) {
                finished_ = true;
                break;
            }
            ++current_;
            currentStarted_ = false;
            continue;
        }
        double d = a->getDuration();
        a->update(static_cast<float>(d > 0 ? (now - start) / d : 1.0));
        break;
    }
}

// --- Spawn ---
Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    auto* s = new Spawn();
    double d = 0;
    for (auto* a : actions) {
        if (!a) continue;
        a->retain();
        s->actions_.push_back(a);
        d = std::max(d, a->getDuration());
    }
    s->initWithDuration(d);
    return finish(s);
}
Spawn::~Spawn() {
    for (auto* a : actions_) a->release();
}
void Spawn::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    for (auto* a : actions_) a->startWithTarget(t);
}
void Spawn::stop() {
    for (auto* a : actions_) a->stop();
    ActionInterval::stop();
}
// Converts overall progress to seconds, then to each child's own progress. For children of 1 s and
// 2 s, t = 0.75 is 1.5 s in: the first gets 1.0 and the second 0.75. A finished child goes on
// receiving 1.0, and an instant one gets it from the first update.
void Spawn::update(float t) {
    double now = t * duration_;
    for (auto* a : actions_) {
        double d = a->getDuration();
        a->update(static_cast<float>(d > 0 ? std::min(1.0, now / d) : 1.0));
    }
}

// --- RepeatForever ---
RepeatForever* RepeatForever::create(ActionInterval* inner) {
    auto* r = new RepeatForever();
    inner->retain();
    r->inner_ = inner;
    return finish(r);
}
RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}
void RepeatForever::startWithTarget(Node* t) {
    Action::startWithTarget(t);
    inner_->startWithTarget(t);
}
void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}
void RepeatForever::step(float dt) {
    // The inner action may run a callback that stops and releases this one.
    RefPtr<Action> self(this);
    Node* target = target_;
    inner_->step(dt);
    // Carry the time past the end of a cycle into the next one, so nothing drifts.
    int guard = 0;
    // One long step can cover several cycles: an inner action of 0.1 s stepped by 0.25 s restarts
    // with 0.15 s and again with 0.05 s. The guard limits the restarts in one call when the cycle
    // is tiny.
    while (target_ == target && target && inner_->isDone() && guard++ < 1000) {
        // Must be read before the restart, which sets the elapsed time back to 0.
        double over = inner_->getElapsed() - inner_->getDuration();
        // A cycle of no length would otherwise never use up its overshoot; it restarts once per
        // step instead.
        if (inner_->getDuration() <= 0) over = 0;
        inner_->startWithTarget(target);
        if (over > kTimeEpsilon) inner_->step(static_cast<float>(over));
        else break;
    }
}

// --- EaseAction ---
EaseAction* EaseAction::create(ActionInterval* inner, easing::Fn fn) {
    auto* e = new EaseAction();
    inner->retain();
    e->inner_ = inner;
    // A null curve means linear.
    e->fn_ = fn ? fn : easing::linear;
    e->initWithDuration(inner->getDuration());
    return finish(e);
}
EaseAction::~EaseAction() {
    if (inner_) inner_->release();
}
void EaseAction::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    inner_->startWithTarget(t);
}
void EaseAction::stop() {
    inner_->stop();
    ActionInterval::stop();
}
// Skips the curve at the end, so the inner action finishes on exactly 1 whatever fn_ returns
// there.
void EaseAction::update(float t) { inner_->update(t >= 1 ? 1.0f : fn_(t)); }

// --- ProgressFromTo ---
ProgressFromTo* ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
    auto* a = new ProgressFromTo();
    a->initWithDuration(duration);
    a->from_ = fromPercent;
    a->to_ = toPercent;
    return finish(a);
}
void ProgressFromTo::update(float t) {
    // A target without a percentage, or no target, is left alone.
    if (auto* p = dynamic_cast<PercentageTarget*>(target_)) p->setPercentage(from_ + (to_ - from_) * t);
}

} // namespace tw
