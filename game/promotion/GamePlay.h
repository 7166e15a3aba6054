#pragma once
#include "engine/scene/Layer.h"

namespace tw {
class Sprite;
} // namespace tw

// The more-apps screen. For now a friendly "more games soon" panel with a close control;
// closing it tells the opener through "MoreAppClick" and hands the touches back.
class GamePlay : public tw::Layer {
public:
    static tw::Layer* scene(int a, int b);
    GamePlay(int a, int b);
    ~GamePlay() override;
    void onEnter() override;
    void onExit() override;

    void createAllListener();
    void initGame();

    tw::Node* rootNode = nullptr;      // the panel and everything on it
    tw::Node* crossButton = nullptr;   // close control
    bool closed = false;
};
