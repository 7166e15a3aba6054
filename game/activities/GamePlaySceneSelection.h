#pragma once
#include "game/activities/PromoLayer.h"

namespace tw {
class ParticleSystemQuad;
class Scene;
class Sprite;
class Timeline;
} // namespace tw

// The four care activities to choose from, on a meadow with a bird and three idle dogs.
// The choices open half a second after the scene has come in; the first one touched wins.
class GamePlaySceneSelection : public PromoLayer {
public:
    static tw::Scene* createScene();
    static GamePlaySceneSelection* create();

    ~GamePlaySceneSelection() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    bool init() override;
    bool onTouchBegan(tw::Touch* touch, tw::Event* event) override;
    void onTouchMoved(tw::Touch* touch, tw::Event* event) override;
    void onTouchEnded(tw::Touch* touch, tw::Event* event) override;
    void onTouchCancelled(tw::Touch* touch, tw::Event* event) override;
    void onAcceleration(tw::Acceleration* acc, tw::Event* event) override;

    static constexpr int kChoices = 4;
    static constexpr float kChoiceDelay = 0.5f;

    tw::Node* sceneNode = nullptr;
    tw::Timeline* buttonTimeline = nullptr;
    tw::Timeline* blinkTimeline = nullptr;
    tw::Node* choiceNode[kChoices] = {};   // spa, eating, treatment, dressUp
    bool choiceOpen[kChoices] = {};
    tw::Node* bird = nullptr;
    tw::Timeline* birdTimeline = nullptr;
    tw::Node* dogs[3] = {};
    tw::Timeline* dogTimelines[3] = {};
    tw::Sprite* homeBtn = nullptr;
    tw::ParticleSystemQuad* tinySpark = nullptr;

private:
    void openChoices();
    void startActivity(int choice);
};
