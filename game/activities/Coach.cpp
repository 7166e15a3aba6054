/*
 * Runs a loop of timed waits on the coach node: a wait ends in check(), which asks the room what
 * may be shown, and show() turns the answer into one scripted sequence on the hand. The waits run
 * on the coach under one tag and the gesture runs on the hand, so a new wait can start without
 * disturbing the hand. restart(), stop(), show() and the sequence's own last step all finish a
 * gesture through endGesture(), the one place that gives the room its hint hand back.
 */
#include "game/activities/Coach.h"

#include <new>

#include "engine/actions/Action.h"
#include "engine/actions/Easing.h"
#include "engine/base/Context.h"
#include "engine/base/Trace.h"
#include "engine/scene/Sprite.h"
#include "game/services/NodeOps.h"

using namespace tw;

namespace {

constexpr int kWaitTag = 0xC0AC;
constexpr float kFadeIn = 0.25f, kFadeOut = 0.3f;
constexpr float kPress = 0.15f, kPressed = 0.82f;
constexpr float kTravel = 1.1f;
// Strokes go to 24 right, then 24 left of the target's centre. With six of them the last (i = 5)
// is a left one, so the hand lifts 24 left of the centre.
constexpr float kRubSwing = 24, kRubStroke = 0.15f;
constexpr int kRubStrokes = 6;

// A node's centre, in the coordinates of `space`.
Vec2 centreIn(const Node* node, const Node* space) {
    // The bounding box is in the parent's coordinates, so the parent does the conversion to world
    // space; without a parent the box is taken as world coordinates already.
    const Rect box = node->getBoundingBox();
    const Vec2 c(box.getMidX(), box.getMidY());
    const Vec2 world = node->getParent() ? node->getParent()->convertToWorldSpace(c) : c;
    return space->convertToNodeSpace(world);
}

ActionInterval* eased(ActionInterval* a) { return EaseAction::create(a, easing::sineInOut); }

} // namespace

Coach* Coach::create(CoachRoom& room) {
    auto* coach = new (std::nothrow) Coach(room);
    // Until autorelease() the coach belongs to this function, which is why a failed init deletes
    // it by hand.
    if (coach && coach->init() && coach->initHand()) {
        coach->autorelease();
        return coach;
    }
    delete coach;
    return nullptr;
}

bool Coach::initHand() {
    setName("coach");
    hand_ = Sprite::create("hand-XS.png");
    hand_->setName("coachHand");
    const Size size = hand_->getContentSize();
    // The anchor is a fraction of the picture: at 90 x 100 the fingertip (10, 86) gives about
    // (0.11, 0.86). Positions then place the fingertip itself, and the press shrinks the hand
    // around it.
    if (size.width > 0 && size.height > 0) hand_->setAnchorPoint(Vec2(kFingertip.x / size.width, kFingertip.y / size.height));
    hand_->setVisible(false);
    addChild(hand_);
    return true;
}

bool Coach::showing() const { return hand_->isVisible(); }

void Coach::restart() {
    endGesture();
    waitFor(kStill);
}

void Coach::stop() {
    endGesture();
    stopActionByTag(kWaitTag);
}

void Coach::waitFor(float seconds) {
    stopActionByTag(kWaitTag);
    nodeops::after(this, seconds, [this] { check(); }, kWaitTag);
}

// Nothing on offer: the coach waits for the steps to move on. Something on offer the room
// does not let it show now (a dialog over it, a finger on a tool): it looks again later.
// The wait that called this is ending by itself; the next one starts beside it.
void Coach::check() {
    if (!room_.coachMayShow()) {
        if (room_.wayOn()) nodeops::after(this, kStill, [this] { check(); }, kWaitTag);
        return;
    }
    const std::optional<CoachWay> way = room_.wayOn();
    if (!way) return;
    show(*way);
    // Counted from the start of the gesture, not its end. The longest one, a drag with rubbing,
    // takes 0.25 + 0.15 + 1.1 + 0.9 + 0.15 + 0.2 + 0.3 = 3.05 s, well inside the 8 s.
    nodeops::after(this, kRepeat, [this] { check(); }, kWaitTag);
}

void Coach::show(const CoachWay& way) {
    // Comes before the hint is looked at below: a hint hidden for an earlier gesture is visible
    // again by then, so the test sees the room's own state.
    endGesture();
    Context::getCurrent().getTrace().emit("coach",
                           {{"room", room_.coachName()}, {"step", way.step}, {"target", way.to ? way.target : way.step}});
    if (way.prompt) room_.sayPrompt(way.prompt);
    if (Node* hint = room_.roomHint(); hint && hint->isVisible()) {
        hint->setVisible(false);
        hidRoomHint_ = true;
    }

    const Vec2 from = centreIn(way.from, this);
    hand_->setPosition(from);
    // A gesture cut short can leave the hand pressed at 0.82 or half faded, so scale and opacity
    // are set afresh.
    hand_->setScale(1);
    hand_->setOpacity(0);
    hand_->setVisible(true);
    auto press = [] { return eased(ScaleTo::create(kPress, kPressed)); };
    auto lift = [] { return eased(ScaleTo::create(kPress, 1)); };
    std::vector<FiniteTimeAction*> gesture = {FadeTo::create(kFadeIn, 255)};
    if (!way.to) {
        // Two taps on the thing.
        for (int i = 0; i < 2; ++i) {
            gesture.push_back(press());
            gesture.push_back(lift());
            gesture.push_back(DelayTime::create(0.2f));
        }
    } else {
        const Vec2 to = centreIn(way.to, this);
        gesture.push_back(press());
        gesture.push_back(eased(MoveTo::create(kTravel, to)));
        if (way.rubs)
            for (int i = 0; i < kRubStrokes; ++i)
                gesture.push_back(eased(MoveTo::create(kRubStroke, to + Vec2(i % 2 ? -kRubSwing : kRubSwing, 0))));
        gesture.push_back(lift());
        gesture.push_back(DelayTime::create(0.2f));
    }
    gesture.push_back(FadeTo::create(kFadeOut, 0));
    gesture.push_back(CallFunc::create([this] { endGesture(); }));
    hand_->runAction(Sequence::create(gesture));
}

// Also runs when no gesture is on. The flag makes sure that only a hint the coach hid is shown
// again, not one the room had hidden itself.
void Coach::endGesture() {
    hand_->stopAllActions();
    hand_->setVisible(false);
    if (!hidRoomHint_) return;
    hidRoomHint_ = false;
    if (Node* hint = room_.roomHint()) hint->setVisible(true);
}
