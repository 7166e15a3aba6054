#pragma once
#include "engine/scene/Layer.h"
#include "game/services/Music.h"

namespace tw {
class EventListenerTouchOneByOne;
class Menu;
class ParticleSystemQuad;
class Sprite;
class Timeline;
} // namespace tw

// The reward popup over a finished activity: a short celebration, then home (the
// selection), replay (the same activity) and next (the following one). Activities are
// named by scene number (game/activities/Rooms.h): 1 spa, 2 eating, 3 treatment, 4 dress-up.
class LevelUp : public tw::Layer, public Music {
public:
    static LevelUp* createLevelUp(tw::Menu* menu, tw::Layer* layer, int sceneNumber);
    static LevelUp* create(tw::Menu* menu, tw::Layer* layer, int sceneNumber);

    ~LevelUp() override;
    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(tw::Touch* touch, tw::Event* event) override;
    using tw::Layer::init;  // the plain init() stays callable beside this one
    virtual bool init(tw::Menu* menu, tw::Layer* layer, int sceneNumber);

    // The celebration; the buttons answer from 1.48 s later.
    void showLevel();
    // Fades to a new scene of activity `number`; any other number does nothing.
    void runSceneNumber(unsigned int number);

    static constexpr float kButtonsReady = 1.48f;

    tw::EventListenerTouchOneByOne* popupListener = nullptr;
    tw::Layer* ownerLayer = nullptr;
    tw::Node* replayButton = nullptr;
    tw::Node* homeButton = nullptr;
    tw::Node* nextButton = nullptr;
    tw::Node* captureButton = nullptr;
    tw::Sprite* textSprite = nullptr;
    int sceneNumber = 0;
    tw::Node* popupNode = nullptr;
    tw::Timeline* popupTimeline = nullptr;
    tw::ParticleSystemQuad* heart0 = nullptr;
    tw::ParticleSystemQuad* heart1 = nullptr;
    tw::ParticleSystemQuad* star = nullptr;
    bool touchActive = false;
};
