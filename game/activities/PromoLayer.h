#pragma once
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "game/promotion/loadAd.h"

namespace tw {
class EventListenerTouchOneByOne;
class Scene;
class Touch;
} // namespace tw

// What the selection and the four activities share with the promotion screens: the
// interstitial, the big banner and the exit dialog put over the scene on entry, the
// more-apps button, and the flag that keeps touches out while an overlay may be up.
// The overlays never call back; the scene polls their settings-store flags every 2 s.
class PromoLayer : public tw::Layer, public loadAd {
public:
    ~PromoLayer() override;

    // Sets `promoOpen` and polls "BigBannerCross" until it reads true; then clears it
    // and runs onBannerClosed().
    void loadBigBanner();
    // Polls "MoreAppClick" every 2 s; clears `promoOpen` once the more-apps screen closed.
    void moreappCheck();

    tw::EventListenerTouchOneByOne* touchListener = nullptr;
    tw::Node* moreAppBtn = nullptr;   // "apppromotionbtn" of the scene file
    tw::Layer* exitLayer = nullptr;   // the exit dialog
    bool promoOpen = false;

    static constexpr int kBannerZ = 31;
    static constexpr int kMoreAppsZ = 31;
    static constexpr int kExitZ = 30;
    static constexpr float kExitGlobalZ = 10;
    static constexpr float kPollInterval = 2.0f;

protected:
    // A swallowing single-touch listener bound to the four touch operations.
    void listenForTouches();
    // The accelerometer is switched on; its readings go to onAcceleration, which ignores them.
    void listenToAccelerometer();
    // "black.png" with its top-left corner at the canvas's, above the scene and its buttons.
    void addBlackFrame();

    // Runs once the big banner has been found closed (promoOpen already clear).
    virtual void onBannerClosed() {}

    // The interstitial overlay over this layer, the big banner above it, and the polling;
    // nothing at all while the promotion is off.
    void showEntryPromotions();
    // The gift button goes (hidden, and it answers nothing) while the promotion is off.
    void hidePromotionButton();
    // The exit dialog, drawn above everything but the banner.
    void addExitLayer();
    // The more-apps button was hit: keep touches out and put the screen up.
    void openMoreApps();

    // Touch location in this layer's space, and the hit rule every control of the scene
    // uses (nodeops::takesTouch: seen, and inside its touch area).
    tw::Vec2 touchPoint(tw::Touch* touch) const;
    static bool takesTouch(const tw::Node* node, tw::Vec2 p);
    // Every listener of the dispatcher goes, the engine's own included: no further
    // touch, key or menu press reaches the scene that is leaving.
    static void removeAllListeners();
};
