#pragma once
#include <vector>

#include "game/activities/PromoLayer.h"

namespace tw {
class ParticleSystemQuad;
class Scene;
class Sprite;
class Timeline;
} // namespace tw

// The rooms to choose from, on a meadow with a bird and three idle dogs: one choice per
// row of the registry (game/activities/Rooms.h), in its order. The choices open half a
// second after the scene has come in; the first one touched wins.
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

    static constexpr float kChoiceDelay = 0.5f;

    tw::Node* sceneNode = nullptr;
    tw::Timeline* buttonTimeline = nullptr;
    tw::Timeline* blinkTimeline = nullptr;
    // Entry i: room i of the registry (spa, eating, treatment, dressUp, then any added).
    std::vector<tw::Node*> choiceNode;
    std::vector<bool> choiceOpen;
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
