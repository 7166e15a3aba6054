// The music switch, its button, effects and the touch gate.
#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Context.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/Texture.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "game/services/Music.h"
#include "game/services/SettingsKeys.h"
#include "tests/support/GameTest.h"

using namespace tw;

namespace {

// What every screen does with the service: start the music, put up the button.
class SoundLayer : public Layer, public Music {
public:
    static SoundLayer* create() { return createAndInit<SoundLayer>(); }
    bool init() override {
        Layer::init();
        playbackGroundMusic("bg.mp3");
        // press() taps this same point, so the two positions must change together.
        addSoundButton(488, 50, this);
        return true;
    }
};

class Sound : public twtest::GameTest {
protected:
    SoundLayer* open() {
        SoundLayer* l = SoundLayer::create();
        Scene* s = Scene::create();
        s->addChild(l);
        // The first call in a test has no running scene and starts one; a later call replaces the
        // scene with no transition time, which lets a test open a second screen.
        if (Context::getCurrent().getDirector().getRunningScene()) Context::getCurrent().getDirector().replaceScene(s, 0);
        else run(s);
        frames(1);
        return l;
    }
    std::string buttonImage(SoundLayer* l) {
        // If the image is not a sprite or has no texture the path comes back empty, so the check
        // on its ending fails instead of crashing.
        auto* img = dynamic_cast<Sprite*>(l->soundItem->getNormalImage());
        return img && img->getTexture() ? img->getTexture()->getPath() : "";
    }
    static bool endsWith(const std::string& s, const std::string& tail) {
        // The length is compared first because the subtraction is unsigned and would wrap round
        // for a string shorter than the tail.
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }
    void press() { tap(Vec2(488, 50)); }
    int musicStarts() { return count("music", "file", "bg.mp3"); }
    float volume() { return Context::getCurrent().getAudioEngine().getBackgroundMusicVolume(); }
};

TEST_F(Sound, FirstRunMusicOnAndSwitchedOffSurvivesARestart) {
    SoundLayer* l = open();
    EXPECT_EQ(musicStarts(), 1);
    EXPECT_FLOAT_EQ(volume(), 1.0f);
    EXPECT_TRUE(endsWith(buttonImage(l), "soundOn.png"));

    press();
    // The fallback is true, so reading false proves that the press stored the value.
    EXPECT_FALSE(Context::getCurrent().getUserDefault().getBoolForKey(keys::kSoundState, true));
    EXPECT_FLOAT_EQ(volume(), 0.0f);
    EXPECT_TRUE(endsWith(buttonImage(l), "soundOff.png"));

    restartStore();
    clearTrace();
    // A new screen has a new button and a new Music part, so silence and the "off" picture here
    // must come from the stored switch and not from the old layer.
    l = open();
    EXPECT_EQ(musicStarts(), 0);
    EXPECT_FLOAT_EQ(volume(), 0.0f);
    EXPECT_TRUE(endsWith(buttonImage(l), "soundOff.png"));
}

TEST_F(Sound, ClosedGateOnlyPulsesTheButton) {
    SoundLayer* l = open();
    // With the gate closed a press shrinks the button to 0.8 at 0.2 s and brings it back to 1.0 at
    // 0.4 s. The setting, the flag and the picture must stay as they were.
    l->disableSceneTouch();
    clearTrace();
    press();
    advance(0.2);
    EXPECT_NEAR(l->soundItem->getScale(), 0.8f, 0.01f);
    advance(0.2);
    EXPECT_NEAR(l->soundItem->getScale(), 1.0f, 0.01f);
    EXPECT_EQ(count("setting", "key", keys::kSoundState), 0);
    EXPECT_TRUE(l->soundOn);
    EXPECT_TRUE(endsWith(buttonImage(l), "soundOn.png"));
}

TEST_F(Sound, EffectsPlayWithTheMusicOff) {
    SoundLayer* l = open();
    press();
    // Clears whatever the press itself traced, so the sound found below comes from playEffect.
    clearTrace();
    l->playEffect("sounds/selection.mp3", false);
    EXPECT_TRUE(played("sounds/selection.mp3"));
}

TEST_F(Sound, EverySwitchOnAsksForTheMusicAgain) {
    SoundLayer* l = open();
    // Drops the start made by open(), so the count of 2 stands for the two presses that switch the
    // music on.
    clearTrace();
    press();        // off
    advance(0.5);
    press();        // on
    advance(0.5);
    press();        // off
    advance(0.5);
    press();        // on
    EXPECT_EQ(musicStarts(), 2);
    EXPECT_FLOAT_EQ(volume(), 1.0f);
    EXPECT_TRUE(l->soundOn);
}

TEST_F(Sound, HiddenButtonCannotBePressed) {
    SoundLayer* l = open();
    l->hideSoundBtn();
    clearTrace();
    press();
    EXPECT_EQ(count("setting", "key", keys::kSoundState), 0);
    EXPECT_TRUE(l->soundOn);
    // The same tap at the same point now works, which shows that hiding the button was what
    // stopped the first one.
    l->showSoundBtn();
    press();
    EXPECT_FALSE(l->soundOn);
}

TEST_F(Sound, GateRoundTrip) {
    // A Music with no layer or button is enough here, because the gate's state is kept in
    // UserDefault.
    Music m;
    EXPECT_TRUE(m.isSceneTouchEnable());  // open on a first run
    m.disableSceneTouch();
    EXPECT_FALSE(m.isSceneTouchEnable());
    m.enableSceneTouch();
    // The fallback is false, so true can only come from a stored value.
    EXPECT_TRUE(Context::getCurrent().getUserDefault().getBoolForKey(keys::kTouchState, false));
}

} // namespace
