/*
 * Adds up seconds of play scene by scene and ends play when the limit is reached. Each scene shown
 * makes sceneShown() bank the time of the one before and schedule() hang a deadline for what is
 * left on the new scene. When it fires, timeUp() stores the asleep flag and calls onTimeUp; the
 * flag holds until wake().
 */
#include "game/parents/PlayClock.h"

#include <algorithm>

#include "engine/base/Context.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "game/app/SceneFactory.h"
#include "game/parents/ParentSettings.h"
#include "game/services/GameServices.h"
#include "game/services/Music.h"
#include "game/services/NodeOps.h"

using namespace tw;

namespace {
constexpr int kDeadlineTag = 0x5eed;

double now() { return Context::getCurrent().getDirector().getGameTime(); }

// The splash, the screens of grown-ups and of sleep are no play.
bool isPlay(Scene* scene) {
    const std::string name = sceneLayerName(scene);
    return name != "Splash" && name != "ParentsCorner" && name != "PuppiesAsleep";
}
} // namespace

PlayClock::PlayClock() {
    onTimeUp = [] { Context::getCurrent().getDirector().replaceScene(scenes::sleep(), MusicKeys::kSceneFade); };
}

void PlayClock::attach() {
    used_ = 0;
    since_ = now();
    counting_ = false;
    Context::getCurrent().getDirector().onSceneShown = [this](Scene* s) { sceneShown(s); };
}

double PlayClock::used() const { return used_ + (counting_ ? now() - since_ : 0); }

bool PlayClock::asleep() const { return Context::getCurrent().getUserDefault().getBoolForKey(kAsleepKey, false); }

void PlayClock::restart() {
    used_ = 0;
    since_ = now();
    // During a transition no deadline is set here; sceneShown() sets it for the scene that comes
    // up.
    if (Scene* s = Context::getCurrent().getDirector().getRunningScene(); s && !Context::getCurrent().getDirector().isInTransition())
        schedule(s);
}

void PlayClock::wake() {
    Context::getCurrent().getUserDefault().setBoolForKey(kAsleepKey, false);
    restart();
}

void PlayClock::sceneShown(Scene* scene) {
    // Banked before since_ and counting_ are overwritten, as both still describe the scene being
    // left.
    if (counting_) used_ += now() - since_;
    since_ = now();
    counting_ = isPlay(scene);
    schedule(scene);
}

void PlayClock::schedule(Scene* scene) {
    // Done ahead of every return below, so a limit turned off also cancels a deadline already
    // running.
    scene->stopActionByTag(kDeadlineTag);
    if (!isPlay(scene)) return;
    // Tested before the limit, so puppies already asleep stay asleep even if the limit is now 0.
    if (asleep()) {
        // Still asleep from before a restart: back to sleep once this screen is up.
        nodeops::after(scene, 0, [this] { timeUp(); }, kDeadlineTag);
        return;
    }
    const int limit = GameServices::getCurrent().getParentSettings().playTimeLimit();
    if (limit <= 0) return;
    // With a limit of 20 and 900 seconds used, 1200 - 900 leaves 300. An overspent allowance gives
    // 0 and not a negative delay.
    const double left = std::max(0.0, limit * 60.0 - used());
    nodeops::after(scene, float(left), [this] { timeUp(); }, kDeadlineTag);
}

void PlayClock::timeUp() {
    tw::log("play time: %d minutes used up; the puppies go to sleep", GameServices::getCurrent().getParentSettings().playTimeLimit());
    Context::getCurrent().getUserDefault().setBoolForKey(kAsleepKey, true);
    // Every scene change starts without the old scene's listeners.
    Context::getCurrent().getDirector().getEventDispatcher()->removeAllEventListeners();
    if (onTimeUp) onTimeUp();
}
