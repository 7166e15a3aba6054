#include "game/menus/pvAppsPolicy.h"

#include <string>

#include "engine/base/Context.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/HtmlText.h"
#include "engine/ui/Menu.h"
#include "engine/ui/WebView.h"
#include "game/parents/ParentSettings.h"
#include "game/services/DeploymentSettings.h"
#include "game/services/GameServices.h"
#include "game/services/NodeOps.h"
#include "game/services/Platform.h"
#include "game/services/SettingsKeys.h"
#include "game/services/TapSparkle.h"

using namespace tw;

pvAppsPolicy* pvAppsPolicy::createpvAppsPolicy(Menu* menu, Layer* layer) { return create(menu, layer); }

pvAppsPolicy* pvAppsPolicy::create(Menu* menu, Layer* layer) { return createAndInit<pvAppsPolicy>(menu, layer); }

pvAppsPolicy::~pvAppsPolicy() = default;

bool pvAppsPolicy::init(Menu* menu, Layer* layer) {
    if (!Layer::init()) return false;
    ownerLayer = layer;
    policyListener = addTouchListener(true);
    if (menu) {
        menu->setEnabled(false);
        menu->setVisible(false);
    }
    return true;
}

void pvAppsPolicy::showpolicyBg() {
    backPanel = Sprite::create("privecypolicy/backPenal.png");
    backPanel->setName("backPanel");
    backPanel->setPosition(480, 320);
    addChild(backPanel, 4);

    whiteBg = Sprite::create("privecypolicy/white.png");
    whiteBg->setName("whiteBg");
    whiteBg->setPosition(480, 320);
    addChild(whiteBg, 0);

    // Once the notice was closed in this menu it comes back without the page.
    if (!Context::getCurrent().getUserDefault().getBoolForKey(keys::kPrivacyLoad, false)) {
        webView = WebView::create();
        webView->setName("webView");
        // Until the latest notice arrives (and when it cannot be fetched) parents read the
        // copy that came with the game.
        std::string copy =
            Context::getCurrent().getFileUtils().getStringFromFile(platform::inPage() ? kOfflineCopyInPage : kOfflineCopy);
        if (!copy.empty()) webView->setOfflineCopy(std::string(kOfflineNote) + "\n\n" + htmlToText(copy));
        // With the network off nothing is fetched: the copy that came with the game it is.
        if (GameServices::getCurrent().getParentSettings().network()) webView->loadURL(GameServices::getCurrent().getDeploymentSettings().privacyPageUrl());
        webView->setPosition(475.26f, 304.47f);
        webView->setContentSize(Size(800, 400));
        webView->setScalesPageToFit(true);
        addChild(webView, 0);
    }

    crossButton = Sprite::create("privecypolicy/cross.png");
    crossButton->setName("crossButton");
    // Anchored right of centre so that the whole target lies on the screen at this place
    // next to the right edge (the picture draws the cross where the anchor puts it).
    crossButton->setAnchorPoint(Vec2(0.6f, 0.5f));
    crossButton->setPosition(905, 58);  // clear of the corner (first at (926.2, 45.63))
    crossButton->setScale(0.72f);
    addChild(crossButton, 8);

    // Above the page, so a tap on the words sparkles too and the page still scrolls under
    // the finger; the cross, and a closed notice, get none.
    auto* sparkle = TapSparkle::create("privacy", TapSparkle::Sound::twinkle);
    addChild(sparkle, 9);
    sparkle->answerTouches([this](Vec2 p) { return crossButton->isVisible() && !nodeops::takesTouch(crossButton, p); });
}

bool pvAppsPolicy::onTouchBegan(Touch* touch, Event*) {
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    if (!nodeops::takesTouch(crossButton, p)) return false;
    Context::getCurrent().getUserDefault().setBoolForKey(keys::kPrivacyLoad, true);
    backPanel->setVisible(false);
    if (webView) {
        webView->removeFromParentAndCleanup(true);
        webView = nullptr;
    }
    crossButton->setVisible(false);
    whiteBg->setVisible(false);
    // Never claimed: the menu beneath guards itself with its busy flag.
    return false;
}
