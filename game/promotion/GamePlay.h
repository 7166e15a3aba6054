#pragma once
#include <array>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace tw {
class Sprite;
class Timeline;
class Touch;
} // namespace tw

// The more-apps screen: up to eleven promoted games as tiles on two pages, each opening
// its game's link once the pictures have arrived. Closing plays "Empty" and tells the
// opener through "MoreAppClick"; the layer stays, hidden, and the opener builds a new one
// next time. Touches are never claimed: the opener beneath guards itself.
class GamePlay : public tw::Layer {
public:
    static tw::Layer* scene(int a, int b);
    GamePlay(int a, int b);
    ~GamePlay() override;
    void onEnter() override;
    void onExit() override;

    void createAllListener();
    void initGame();

    static constexpr int kTiles = 11;
    // Tiles from here on open only a link that is there.
    static constexpr int kFirstTileNeedingALink = 8;

    std::array<tw::Sprite*, kTiles> tiles{};  // "exitAd_0" ... "exitAd_10"
    tw::Node* crossButton = nullptr;          // "crossbtn"
    tw::Node* nextButton = nullptr;           // "nextbtn"
    tw::Node* backButton = nullptr;           // "backbtn"
    bool imagesReady = false;                 // "downloadmoreapps" when built
    tw::Node* rootNode = nullptr;             // root of "promotion/moreappPromotionland.csb"
    tw::Timeline* timeline = nullptr;
    tw::Vec2 touchPoint;

private:
    void onTouchesBegan(const std::vector<tw::Touch*>& touches);
    void close();
    void openTile(int i);
    bool hit(const tw::Node* control) const;
};
