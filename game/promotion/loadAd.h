#pragma once
#include "engine/base/Geometry.h"
#include "game/services/Music.h"

namespace tw {
class ProgressTimer;
class Sprite;
} // namespace tw

// The interstitial flow: a loading overlay with a filling bar over the entered scene,
// the host asked to load the ad at once and to show it "show" + 1 seconds later.
class loadAd : public Music {
public:
    loadAd();
    ~loadAd();

    void loadInterAd(tw::Layer* layer, tw::Menu* menu);
    void showImage();

    tw::Layer* layer;
    tw::Menu* menu;
    tw::Sprite* background;
    tw::Sprite* strip;
    tw::Vec2 barPosition;
    tw::ProgressTimer* progressBar;
};
