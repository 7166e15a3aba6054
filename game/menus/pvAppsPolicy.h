#pragma once
#include "engine/scene/Layer.h"
#include "game/services/Music.h"

namespace tw {
class EventListenerTouchOneByOne;
class Menu;
class Sprite;
class WebView;
} // namespace tw

// The privacy notice: the privacy page in a web view inside a panel, closed by a cross;
// the copy shipped with the game stands in until the page arrives or when it cannot.
// Closing writes "privacyload" true, which the main menu polls.
class pvAppsPolicy : public tw::Layer, public Music {
public:
    static pvAppsPolicy* createpvAppsPolicy(tw::Menu* menu, tw::Layer* layer);
    static pvAppsPolicy* create(tw::Menu* menu, tw::Layer* layer);

    ~pvAppsPolicy() override;
    void onEnterTransitionDidFinish() override { tw::Layer::onEnterTransitionDidFinish(); }
    bool onTouchBegan(tw::Touch* touch, tw::Event* event) override;
    using tw::Layer::init;  // the plain init() stays callable beside this one
    virtual bool init(tw::Menu* menu, tw::Layer* layer);

    void showpolicyBg();

    // The notice as it came with the game (HTML, plain words for parents), shown under this
    // line until the page from the privacy host replaces it. A browser page has its own,
    // which says what the browser keeps.
    static constexpr const char* kOfflineCopy = "privacy/privacy.html";
    static constexpr const char* kOfflineCopyInPage = "privacy/privacy-page.html";
    static constexpr const char* kOfflineNote =
        "This is the copy of our privacy notice that came with the game.";

    tw::EventListenerTouchOneByOne* policyListener = nullptr;
    tw::Layer* ownerLayer = nullptr;
    tw::WebView* webView = nullptr;
    tw::Sprite* backPanel = nullptr;
    tw::Sprite* crossButton = nullptr;
    tw::Sprite* whiteBg = nullptr;
};
