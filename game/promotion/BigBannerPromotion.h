#pragma once
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "game/services/Music.h"

namespace tw {
class Sprite;
class Timeline;
} // namespace tw

// One promoted app as a full-screen picture with a close cross, shown over the selection and
// the activities. The opener learns of the close through "BigBannerCross".
class BigBannerPromotion : public tw::Layer, public Music {
public:
    static BigBannerPromotion* scene(int a, int b);
    BigBannerPromotion(int a, int b);
    ~BigBannerPromotion() override;
    void onEnter() override;
    void onExit() override;

    void createAllListener();
    void initGame();

    tw::Sprite* bannerImage = nullptr;  // "white": shows the downloaded picture
    tw::Node* crossButton = nullptr;    // "cross"
    bool bannerReady = false;           // "downloadBigBanner" when built
    tw::Node* rootNode = nullptr;       // root of "promotion/BigBannerland.csb"
    tw::Timeline* timeline = nullptr;
    tw::Vec2 touchPoint;
    bool covering = true;               // up and taking every touch, until the cross is hit

    static constexpr float kPictureGlobalZ = 3;  // the loading overlay draws above it

private:
    void onTouchesBegan(const std::vector<tw::Touch*>& touches);
};
