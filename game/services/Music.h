#pragma once
#include "engine/base/Geometry.h"

namespace tw {
class Layer;
class Menu;
class MenuItemImage;
class Node;
class Ref;
class Scene;
} // namespace tw

// The sound service every scene layer carries (the second base after the layer): the
// background-music switch and its button, effects, the scene-touch gate, the scene runner
// and two node animations. Not a singleton: the lasting values live in the settings store.
class Music {
public:
    Music();
    ~Music();

    // --- music ---
    void setbackGroundMusicVolume(float volume);
    // Starts `file` looped, only while the switch is on.
    void playbackGroundMusic(const char* file);

    // --- effects (play whatever the switch says) ---
    void playEffect(const char* file, bool loop);
    void stopAllEffect();

    // --- the sound button ---
    void addSoundButton(tw::Vec2 position, tw::Layer* layer);
    void addSoundButton(float x, float y, tw::Layer* layer);
    void menuSoundCallback(tw::Ref* sender);
    void toggleSound();
    void showSoundBtn();
    void hideSoundBtn();

    // --- scene-touch gate ("touchState") ---
    void enableSceneTouch();
    void disableSceneTouch();
    bool isSceneTouchEnable();

    // --- scene runner: a 0.5 s fade through black ---
    void runScene(tw::Scene* scene);
    void runWithInterScene(tw::Scene* scene);

    // --- node animations ---
    // Endless wobble: by (dx, dy) over `duration`, then back.
    void shakeNode(tw::Node* node, float dx, float dy, float duration);
    // Endless pulse: wait, up, wait, down, each `duration`, bounce-eased as a whole.
    void scaleUpDown(tw::Node* node, float duration, float upScale, float downScale);

    bool soundOn;
    tw::MenuItemImage* soundItem;
    tw::Menu* soundMenu;
};

// Files and timing of the sound service (its settings keys are in SettingsKeys.h).
namespace MusicKeys {
inline constexpr const char* kSoundOnImage = "soundOn.png";
inline constexpr const char* kSoundOffImage = "soundOff.png";
inline constexpr const char* kBackgroundMusic = "bg.mp3";
// The tap of every button, menu and choice.
inline constexpr const char* kSelectionSound = "sounds/selection.mp3";
inline constexpr float kSceneFade = 0.5f;
} // namespace MusicKeys
