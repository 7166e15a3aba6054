/*
 * Gives its users background music, effects, a sound button, the scene-touch gate and a few node
 * animations. soundOn is read from storage once, at construction, and toggleSound() then changes
 * the flag, the stored value, the volume and the button picture together. The gate has no member
 * of its own: it is read from storage at each question, so all objects using the same store share
 * it.
 */
#include "game/services/Music.h"

#include "engine/actions/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Context.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "game/services/SettingsKeys.h"

using namespace tw;
using namespace MusicKeys;

// With nothing stored yet, sound counts as on. Making an object also sets the engine's music
// volume, so construction has an effect beyond the object itself.
Music::Music() : soundOn(Context::getCurrent().getUserDefault().getBoolForKey(keys::kSoundState, true)), soundItem(nullptr), soundMenu(nullptr) {
    setbackGroundMusicVolume(soundOn ? 1.0f : 0.0f);
}

Music::~Music() = default;

void Music::setbackGroundMusicVolume(float volume) { Context::getCurrent().getAudioEngine().setBackgroundMusicVolume(volume); }

void Music::playbackGroundMusic(const char* file) {
    tw::log("sound is on?? %d", soundOn ? 1 : 0);
    if (soundOn) Context::getCurrent().getAudioEngine().playBackgroundMusic(file, true);
}

void Music::playEffect(const char* file, bool loop) { Context::getCurrent().getAudioEngine().playEffect(file, loop, 1.0f, 0.0f, 1.0f); }

void Music::stopAllEffect() { Context::getCurrent().getAudioEngine().stopAllEffects(); }

// Both button states get the same picture, so only a toggle changes it. The callback captures this
// object, which must therefore outlive the button. With the menu at the origin, the position reads
// as layer coordinates.
void Music::addSoundButton(Vec2 position, Layer* layer) {
    const char* image = soundOn ? kSoundOnImage : kSoundOffImage;
    soundItem = MenuItemImage::create(image, image, [this](Ref* sender) { menuSoundCallback(sender); });
    soundItem->setName("soundItem");
    soundItem->setPosition(position);
    soundMenu = Menu::create(soundItem);
    soundMenu->setName("soundMenu");
    soundMenu->setPosition(0, 0);
    layer->addChild(soundMenu, 1);
}

void Music::addSoundButton(float x, float y, Layer* layer) { addSoundButton(Vec2(x, y), layer); }

void Music::menuSoundCallback(Ref* sender) {
    // A second addSoundButton() call replaces soundItem, and presses on the earlier button are
    // then ignored.
    if (sender == soundItem) toggleSound();
}

void Music::toggleSound() {
    bool gate = isSceneTouchEnable();
    // The button answers every press with a pulse, even when the gate keeps it shut.
    soundItem->runAction(Sequence::create({EaseCubicActionInOut(ScaleTo::create(0.2f, 0.8f)),
                                           EaseCubicActionInOut(ScaleTo::create(0.2f, 1.0f))}));
    tw::log("is touch :: %d", gate ? 1 : 0);
    if (!gate) return;
    const char* image;
    auto* store = &Context::getCurrent().getUserDefault();
    if (soundOn) {
        store->setBoolForKey(keys::kSoundState, false);
        soundOn = false;
        setbackGroundMusicVolume(0.0f);
        tw::log("sound off call");
        image = kSoundOffImage;
    } else {
        store->setBoolForKey(keys::kSoundState, true);
        // Must be true before playbackGroundMusic() below, which starts nothing while it is false.
        // The track is started again here because it may have been skipped while sound was off.
        soundOn = true;
        setbackGroundMusicVolume(1.0f);
        tw::log("sound on call");
        playbackGroundMusic(kBackgroundMusic);
        image = kSoundOnImage;
    }
    soundItem->setImages(image, image);
}

void Music::showSoundBtn() {
    // Does nothing until addSoundButton() has made the menu.
    if (!soundMenu) return;
    soundMenu->setVisible(true);
    soundMenu->setEnabled(true);
}

void Music::hideSoundBtn() {
    if (!soundMenu) return;
    soundMenu->setVisible(false);
    soundMenu->setEnabled(false);
}

// The gate lives in the settings, so it stays shut after the object that shut it is gone, until
// something opens it.
void Music::enableSceneTouch() { Context::getCurrent().getUserDefault().setBoolForKey(keys::kTouchState, true); }
void Music::disableSceneTouch() { Context::getCurrent().getUserDefault().setBoolForKey(keys::kTouchState, false); }
bool Music::isSceneTouchEnable() { return Context::getCurrent().getUserDefault().getBoolForKey(keys::kTouchState, true); }

void Music::runScene(Scene* scene) { Context::getCurrent().getDirector().replaceScene(scene, kSceneFade); }
void Music::runWithInterScene(Scene* scene) { runScene(scene); }

// Each cycle moves out and back by the same amount (dx 5 gives +5, then -5), so the node does not
// drift. It repeats until the action is stopped.
void Music::shakeNode(Node* node, float dx, float dy, float duration) {
    node->runAction(RepeatForever::create(
        Sequence::create({MoveBy::create(duration, Vec2(dx, dy)), MoveBy::create(duration, Vec2(-dx, -dy))})));
}

// A cycle takes four times the duration: 0.5 gives 2 s of wait, grow, wait, shrink. The bounce
// wraps the whole cycle, so it bends the waits as well. The scales are absolute, so from the
// second cycle on the node starts at downScale, whatever its first scale was.
void Music::scaleUpDown(Node* node, float duration, float upScale, float downScale) {
    auto* cycle = Sequence::create({DelayTime::create(duration), ScaleTo::create(duration, upScale),
                                    DelayTime::create(duration), ScaleTo::create(duration, downScale)});
    node->runAction(RepeatForever::create(EaseBounceInOut(cycle)));
}
