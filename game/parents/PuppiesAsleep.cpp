/*
 * Runs the night screen between the end of play and a grown-up's answer. init() loads the scene
 * with its timeline paused, the end of the transition starts the falling asleep, and a timer moves
 * on to the sleeping loop. The wake button asks the parental gate, whose callback is the one way
 * to wake(), which resets the play clock and returns to the main menu.
 */
#include "game/parents/PuppiesAsleep.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Context.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/TextureCache.h"
#include "engine/timeline/SceneReader.h"
#include "engine/timeline/Timeline.h"
#include "game/app/SceneFactory.h"
#include "game/parents/PlayClock.h"
#include "game/services/GameServices.h"
#include "game/services/NodeOps.h"
#include "game/services/ParentalGate.h"

using namespace tw;

tw::Scene* scenes::sleep() { return PuppiesAsleep::createScene(); }

Scene* PuppiesAsleep::createScene() {
    Scene* scene = Scene::create();
    scene->addChild(PuppiesAsleep::create());
    return scene;
}

PuppiesAsleep* PuppiesAsleep::create() { return createAndInit<PuppiesAsleep>(); }

bool PuppiesAsleep::init() {
    if (!Layer::init()) return false;
    Context::getCurrent().getTextureCache().removeAllTextures();
    addTouchListener(true);
    // The back key and the rest belong to no one here: the exit dialog is not offered.
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [](KeyCode, Event* e) { e->stopPropagation(); };
    Context::getCurrent().getDirector().getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    sceneNode = SceneReader::createNode(kSceneFile);
    sceneNode->setName("sceneNode");
    addChild(sceneNode, 0);
    sceneTimeline = SceneReader::runTimelinePaused(sceneNode, kSceneFile);

    wakeButton = Sprite::create("misc/sleep/wake.png");
    wakeButton->setName("wakeButton");
    wakeButton->setPosition(900, 580);
    addChild(wakeButton, 2);
    return true;
}

void PuppiesAsleep::onEnter() {
    Layer::onEnter();
    // Voices and effects of the scene just left would otherwise run on over the lullaby.
    stopAllEffect();
    playbackGroundMusic(kLullaby);
}

void PuppiesAsleep::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // Waits for the transition to end, so the first yawn is not lost in the fade.
    sceneTimeline->play("fallAsleep", false);
    // kFallAsleep has to match the length of "fallAsleep" in the scene file: a shorter time would
    // cut the last puppy off.
    nodeops::after(this, kFallAsleep, [this] { sceneTimeline->play("asleep", true); });
}

bool PuppiesAsleep::onTouchBegan(Touch* touch, Event*) {
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    if (nodeops::takesTouch(wakeButton, p)) {
        ParentalGate::show("wake", "", [this] { wake(); });
        return true;
    }
    playEffect(kHush, false);
    return true;
}

void PuppiesAsleep::wake() {
    // The clock comes first: were the asleep flag still set when the menu is shown,
    // PlayClock::schedule() would send the child straight back here.
    GameServices::getCurrent().getPlayClock().wake();
    Context::getCurrent().getDirector().getEventDispatcher()->removeAllEventListeners();
    stopAllEffect();
    runScene(scenes::mainMenu());  // which starts the day's music again
}
