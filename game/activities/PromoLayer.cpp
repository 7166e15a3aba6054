/*
 * Puts the promotion overlays over a scene and learns of their closing by polling flags in the
 * settings store. Opening an overlay sets promoOpen, and a check that re-arms itself every
 * kPollInterval clears it once the flag reads true. The subclass has to test promoOpen in its own
 * touch handling, since nothing here blocks a touch.
 */
#include "game/activities/PromoLayer.h"

#include "engine/actions/Action.h"
#include "engine/base/Context.h"
#include "engine/input/Device.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/parents/ParentSettings.h"
#include "game/promotion/BigBannerPromotion.h"
#include "game/promotion/GamePlay.h"
#include "game/promotion/exitMenu.h"
#include "game/services/GameServices.h"
#include "game/services/NodeOps.h"
#include "game/services/SettingsKeys.h"

using namespace tw;
using MusicKeys::kSelectionSound;

PromoLayer::~PromoLayer() = default;

void PromoLayer::listenForTouches() { touchListener = addTouchListener(true); }

void PromoLayer::listenToAccelerometer() { addAccelerometerListener(); }

void PromoLayer::addBlackFrame() {
    auto* black = Sprite::create("black.png");
    black->setName("black");
    black->setAnchorPoint(Vec2(0, 1));
    black->setScale(1);
    black->setPosition(0, 640);
    addChild(black, 20);
}

// The first look is immediate: a flag that is already true runs onBannerClosed() inside this very
// call. Otherwise the closing is noticed up to 2 s late.
void PromoLayer::loadBigBanner() {
    promoOpen = true;
    if (Context::getCurrent().getUserDefault().getBoolForKey(keys::kBigBannerCross, false)) {
        promoOpen = false;
        onBannerClosed();
        return;
    }
    nodeops::after(this, kPollInterval, [this] { loadBigBanner(); });
}

// Unlike loadBigBanner() it does not set promoOpen; openMoreApps() has done so before calling it.
void PromoLayer::moreappCheck() {
    if (Context::getCurrent().getUserDefault().getBoolForKey(keys::kMoreAppClick, false)) {
        promoOpen = false;
        return;
    }
    nodeops::after(this, kPollInterval, [this] { moreappCheck(); });
}

void PromoLayer::showEntryPromotions() {
    // Straight into the room: no loading screen, no banner, nothing to wait for.
    if (!GameServices::getCurrent().getParentSettings().promotionShown()) return;
    loadInterAd(this, nullptr);
    auto* banner = BigBannerPromotion::scene(1, 2);
    banner->setName("bigBanner");
    addChild(banner, kBannerZ);
    loadBigBanner();
}

void PromoLayer::hidePromotionButton() {
    // Call it after moreAppBtn has been looked up; while that is null there is nothing to hide and
    // it returns.
    if (GameServices::getCurrent().getParentSettings().promotionShown() || !moreAppBtn) return;
    moreAppBtn->setVisible(false);
    moreAppBtn = nullptr;
}

void PromoLayer::addExitLayer() {
    exitLayer = exitMenu::createExitMenu(nullptr, this);
    exitLayer->setName("exitLayer");
    exitLayer->setGlobalZOrder(kExitGlobalZ);
    addChild(exitLayer, kExitZ);
}

void PromoLayer::openMoreApps() {
    promoOpen = true;
    stopAllEffect();
    playEffect(kSelectionSound, false);
    // Has to come before moreappCheck(), which reads the flag at once: a true left from an earlier
    // visit would clear promoOpen while the new screen is going up.
    Context::getCurrent().getUserDefault().setBoolForKey(keys::kMoreAppClick, false);
    moreappCheck();
    auto* moreApps = GamePlay::scene(1, 2);
    moreApps->setName("moreAppsLayer");
    addChild(moreApps, kMoreAppsZ);
}

Vec2 PromoLayer::touchPoint(Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

bool PromoLayer::takesTouch(const Node* node, Vec2 p) { return nodeops::takesTouch(node, p); }

void PromoLayer::removeAllListeners() { Context::getCurrent().getDirector().getEventDispatcher()->removeAllEventListeners(); }
