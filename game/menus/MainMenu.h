#pragma once
#include "engine/scene/Layer.h"
#include "game/services/Music.h"

namespace tw {
class EventListenerTouchOneByOne;
class ParticleSystemQuad;
class Scene;
class Sprite;
class Timeline;
} // namespace tw

// The home screen: the animated landscape with play, more fun, privacy and rate-us, the
// cookie banner on first runs and the exit dialog. It hit-tests its own buttons and decides
// with its busy flag, not the scene-touch gate, whether a touch counts.
class MainMenu : public tw::Layer, public Music {
public:
    static tw::Scene* createScene();
    static MainMenu* create();

    ~MainMenu() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    bool init() override;
    bool onTouchBegan(tw::Touch* touch, tw::Event* event) override;
    void onTouchMoved(tw::Touch* touch, tw::Event* event) override;
    void onTouchEnded(tw::Touch* touch, tw::Event* event) override;
    void onTouchCancelled(tw::Touch* touch, tw::Event* event) override;
    void onAcceleration(tw::Acceleration* acc, tw::Event* event) override;

    // Wait for the privacy notice / the more-apps screen to close, polling every 2 s.
    void privacyload();
    void morefunload();
    void waitForFlag(const char* key);

    tw::EventListenerTouchOneByOne* touchListener = nullptr;
    tw::Layer* exitLayer = nullptr;
    bool cookiesBgActive = false;
    tw::Node* mainNode = nullptr;
    tw::Node* playButton = nullptr;
    tw::Node* moreFunButton = nullptr;
    tw::Node* titleNode = nullptr;
    tw::Node* dogNodes[4] = {};
    tw::Node* girlNode = nullptr;
    tw::Timeline* mainTimeline = nullptr;
    tw::Timeline* moreFunTimeline = nullptr;
    tw::Timeline* playTimeline = nullptr;
    tw::Timeline* titleTimeline = nullptr;
    tw::Timeline* dogTimelines[4] = {};
    tw::Timeline* girlTimeline = nullptr;
    bool isBusy = false;
    bool titleTapReady = false;
    tw::Sprite* cookiesBg = nullptr;
    tw::Sprite* cookiesOkBtn = nullptr;
    bool cookiesOkActive = false;
    tw::Node* rateUsNode = nullptr;
    tw::Timeline* rateUsTimeline = nullptr;
    tw::Node* rateUsButton = nullptr;
    tw::Node* rateYesButton = nullptr;
    tw::Node* rateNoButton = nullptr;
    bool moreFunEnabled = false;
    bool playEnabled = false;
    bool rateYesEnabled = false;
    tw::Node* privacyButton = nullptr;
    bool privacyEnabled = false;
    bool rateNoEnabled = false;
    bool rateUsShown = false;           // the rate-us card is up: it takes every touch
    tw::ParticleSystemQuad* touchTrail = nullptr;
    tw::ParticleSystemQuad* playBurst = nullptr;
    tw::ParticleSystemQuad* menuBurst = nullptr;
    tw::Sprite* parentsButton = nullptr;  // the grown-ups' way to the parents' corner

    // Where the parents' button sits: the top-left corner, away from the child's targets.
    static constexpr float kParentsX = 50, kParentsY = 592;

private:
    void openPrivacyNotice();
    void enableMenuButtons();
    void closeRateUs();
    void openParentsCorner();
};

// The store page the rate-us "yes" opens on a phone; a desktop has no store app and opens
// the game's own page from deploy.json instead.
inline constexpr const char* kStoreLink = "market://details?id=com.hollowmere.tailwaggers";
