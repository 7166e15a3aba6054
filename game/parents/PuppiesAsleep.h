#pragma once
#include "engine/scene/Layer.h"
#include "game/services/Music.h"

namespace tw {
class Scene;
class Sprite;
class Timeline;
} // namespace tw

// The end of the play time: on a calm night screen three puppies yawn, one after the
// other, and fall asleep, with soft music. Only a grown-up lets play go on: the moon
// button in the corner asks the parental gate, and the right answer wakes the puppies
// (back to the main menu with a new allowance). A tap anywhere else answers softly and
// changes nothing.
class PuppiesAsleep : public tw::Layer, public Music {
public:
    static tw::Scene* createScene();
    static PuppiesAsleep* create();

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(tw::Touch* touch, tw::Event* event) override;

    tw::Node* sceneNode = nullptr;
    tw::Timeline* sceneTimeline = nullptr;
    tw::Sprite* wakeButton = nullptr;

    static constexpr const char* kSceneFile = "sleep.csb";
    static constexpr const char* kLullaby = "sounds/lullaby.mp3";
    static constexpr const char* kHush = "sounds/hush.mp3";
    // "fallAsleep" lasts this long, then "asleep" loops.
    static constexpr float kFallAsleep = 6.0f;

private:
    void wake();
};
