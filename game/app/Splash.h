#pragma once
#include "engine/scene/Layer.h"
#include "game/promotion/loadAd.h"

namespace tw {
class Scene;
class Timeline;
} // namespace tw

// The first screen: a loading puppy for 3.5 s with the touch gate shut, then the main menu.
class Splash : public tw::Layer, public loadAd {
public:
    static tw::Scene* createScene();
    static Splash* create();
    ~Splash() override;
    bool init() override;
    void onEnterTransitionDidFinish() override {}

    void showLoading();
    void makeLoad();

    tw::Node* loadingNode = nullptr;
    tw::Timeline* loadingTimeline = nullptr;
};
