/*
 * Declares the timed and instant actions that animate a node, and the contract they share. An
 * action is created, started on a target, stepped until isDone() and then stopped; the same object
 * can be started again, which is what repeating relies on. Actions with a length turn time into
 * progress and override update(), while instant ones do their work once per start. Sequence,
 * Spawn, RepeatForever and EaseAction wrap other actions, and can be nested wherever the parameter
 * types allow.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/actions/Easing.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace tw {

class Node;

// Times are kept in double so that thirty steps of 1/30 s reach 1.0 s on the thirtieth.
constexpr double kTimeEpsilon = 1e-5;

class Action : public Ref {
public:
    // Overrides call the base version, because target_ is set only here.
    virtual void startWithTarget(Node* target) { target_ = target; }
    virtual void stop() { target_ = nullptr; }
    // True unless overridden, so an action that takes time must supply its own answer.
    virtual bool isDone() const { return true; }
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    // Applies progress t (0..1).
    virtual void update(float) {}
    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

    // Bookkeeping of the action manager.
    uint64_t addedFrame = 0;
    bool attached = false;

protected:
    // A plain pointer that doesn't keep the node alive; null while the action isn't running.
    // Combining actions compare it before and after a step to notice that they were stopped.
    Node* target_ = nullptr;
    int tag_ = -1;
};

class FiniteTimeAction : public Action {
public:
    double getDuration() const { return duration_; }

protected:
    double duration_ = 0;
};

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    // Judged by elapsed_, which only step() advances. An action driven through update() alone,
    // such as the one inside an EaseAction, doesn't become done by this test unless its duration
    // is practically zero.
    bool isDone() const override { return elapsed_ >= duration_ - kTimeEpsilon; }
    void step(float dt) override;
    double getElapsed() const { return elapsed_; }

protected:
    // A negative duration becomes 0, which completes on the first step.
    void initWithDuration(double d) { duration_ = d < 0 ? 0 : d; }
    // Seconds since the start, not capped at duration_; the excess is what RepeatForever carries
    // over.
    double elapsed_ = 0;
};

// An action without length: its duration stays 0, and the first step or update after a start runs
// execute(), whatever the progress given. Starting it again re-arms it, so a callback in a
// repeated sequence fires in every cycle.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override { Action::startWithTarget(target); done_ = false; }
    bool isDone() const override { return done_; }
    void step(float) override { update(1); }
    void update(float) override {
        if (!done_) {
            // Set before execute(), so an update arriving from inside the callback doesn't run it
            // a second time.
            done_ = true;
            execute();
        }
    }

protected:
    virtual void execute() = 0;
    bool done_ = false;
};

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& to);
    void startWithTarget(Node* t) override;
    void update(float t) override;

protected:
    Vec2 start_, delta_, end_;
    bool absolute_ = true;
};

// Relative move; several MoveBy on one node add up.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* t) override;
    void update(float t) override;

private:
    // applied_ is the part of delta_ already added to the node during this run.
    Vec2 delta_, applied_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float s) { return create(duration, s, s); }
    static ScaleTo* create(float duration, float sx, float sy);
    void startWithTarget(Node* t) override;
    void update(float t) override;

private:
    // The start values are overwritten from the node at each start; the two axes are interpolated
    // separately.
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* t) override;
    void update(float t) override;

private:
    uint8_t from_ = 255, to_ = 255;
};

// Inherits the empty update(), so it changes nothing and only takes up time, as a gap between the
// steps of a Sequence.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);

protected:
    void execute() override;

private:
    // May be empty, in which case the action does nothing.
    std::function<void()> fn_;
};

class Show : public ActionInstant {
public:
    static Show* create();

protected:
    void execute() override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();

protected:
    void execute() override;
};

// Steps one after another; leftover time of a finished step carries into the next, and
// instant steps that fall on the same moment run in order on the same frame.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;
    void startWithTarget(Node* t) override;
    void stop() override;
    void update(float t) override;
    void step(float dt) override;

private:
    // Shared by step() and update(); `now` is in seconds from the start of the sequence.
    void advance(double now);
    std::vector<FiniteTimeAction*> actions_;
    // Start time of each step in seconds, index for index with actions_.
    std::vector<double> starts_;
    size_t current_ = 0;
    // Whether the step at current_ has been started and not yet stopped; it decides if stop() must
    // reach that step.
    bool currentStarted_ = false;
    // Set once the last step has completed, so later updates don't run it again; a restart or a
    // move back in time clears it.
    bool finished_ = false;
};

// Parallel steps; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    ~Spawn() override;
    void startWithTarget(Node* t) override;
    void stop() override;
    void update(float t) override;

private:
    // Retained in create() and released in the destructor.
    std::vector<FiniteTimeAction*> actions_;
};

// Restarts its inner action whenever that finishes, and ends only by stop(). Having no duration,
// it isn't a FiniteTimeAction, so the compiler refuses it as a step of a Sequence or Spawn.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* inner);
    ~RepeatForever() override;
    void startWithTarget(Node* t) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;

private:
    ActionInterval* inner_ = nullptr;
};

// Reshapes the progress of an inner action with one of the standard curves.
class EaseAction : public ActionInterval {
public:
    static EaseAction* create(ActionInterval* inner, easing::Fn fn);
    ~EaseAction() override;
    void startWithTarget(Node* t) override;
    void stop() override;
    void update(float t) override;

private:
    // Receives only update() calls, with the reshaped progress; its own elapsed time stays at 0.
    ActionInterval* inner_ = nullptr;
    easing::Fn fn_ = easing::linear;
};

inline EaseAction* EaseCubicActionInOut(ActionInterval* a) { return EaseAction::create(a, easing::cubicInOut); }
inline EaseAction* EaseBounceInOut(ActionInterval* a) { return EaseAction::create(a, easing::bounceInOut); }

// Anything with a percentage (the progress bar) can be driven by ProgressFromTo.
class PercentageTarget {
public:
    virtual ~PercentageTarget() = default;
    virtual void setPercentage(float p) = 0;
    virtual float getPercentage() const = 0;
};

// Drives a percentage from one given value to another. Unlike ScaleTo or FadeTo it doesn't read
// the target's current value, so the bar jumps to from_ when the run begins to update.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercent, float toPercent);
    void update(float t) override;

private:
    float from_ = 0, to_ = 100;
};

} // namespace tw
