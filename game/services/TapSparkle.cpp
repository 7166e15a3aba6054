/*
 * Plays one reusable particle burst at a given point, traces it and, unless quiet, adds a sound.
 * at() can be called directly, or answerTouches() can call it for the touches its predicate
 * accepts.
 */
#include "game/services/TapSparkle.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Context.h"
#include "engine/base/Trace.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Director.h"

using namespace tw;

TapSparkle* TapSparkle::create(const char* screen, Sound sound) { return createAndInit<TapSparkle>(screen, sound); }

bool TapSparkle::init(const char* screen, Sound sound) {
    if (!Node::init()) return false;
    screen_ = screen;
    sound_ = sound;
    setName("tapSparkle");
    burst_ = ParticleSystemQuad::create(kParticles);
    burst_->setName("burst");
    // Stopped at once, so nothing shows until at() restarts it.
    burst_->stopSystem();
    addChild(burst_);
    return true;
}

void TapSparkle::at(Vec2 p) {
    burst_->setPosition(p);
    burst_->resetSystem();
    Context::getCurrent().getTrace().emit("sparkle", {{"on", screen_}, {"x", p.x}, {"y", p.y}});
    if (sound_ == Sound::quiet) return;
    const double now = Context::getCurrent().getDirector().getGameTime();
    // lastTwinkle_ moves only when a sound plays, so steady quick tapping still sounds once per
    // gap instead of falling silent. The burst and the trace event come before this and are not
    // limited.
    if (now < lastTwinkle_ + kSoundGap - 1e-6) return;
    lastTwinkle_ = now;
    Context::getCurrent().getAudioEngine().playEffect(kTwinkle);
}

void TapSparkle::answerTouches(std::function<bool(Vec2)> answers) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this, answers = std::move(answers)](Touch* touch, Event*) {
        // The predicate gets the point in the parent's coordinates, or in world coordinates when
        // there is no parent.
        const Vec2 p = getParent() ? getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
        if (answers(p)) at(p);
        // Declining the touch leaves it to the controls that listen after this one.
        return false;
    };
    Context::getCurrent().getDirector().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}
