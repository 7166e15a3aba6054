#include "game/promotion/loadAd.h"

#include "engine/actions/Action.h"
#include "engine/base/Context.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ProgressTimer.h"
#include "game/promotion/BigBannerPromotion.h"
#include "game/promotion/Root.h"
#include "game/services/GameServices.h"
#include "game/services/SettingsKeys.h"
#include "game/services/TapSparkle.h"

using namespace tw;

namespace {
// The overlay is added after the big banner with a higher local z-order: it must also be
// drawn above the banner's picture, which has a global z-order of its own.
constexpr float kOverlayGlobalZ = BigBannerPromotion::kPictureGlobalZ + 1;
constexpr int kDefaultUseCase = 2;
} // namespace

loadAd::loadAd()
    : layer(nullptr), menu(nullptr), background(nullptr), strip(nullptr), barPosition(0, 0), progressBar(nullptr) {}

loadAd::~loadAd() = default;

void loadAd::loadInterAd(Layer* l, Menu* m) {
    layer = l;
    menu = m;
    showImage();
}

void loadAd::showImage() {
    auto* store = &Context::getCurrent().getUserDefault();
    Size visible = Context::getCurrent().getDirector().getVisibleSize();

    background = Sprite::create("promotion/Adloading/bg.png");
    background->setName("background");
    background->setAnchorPoint(Vec2(0, 0));
    background->setPosition(0, 0);
    background->setGlobalZOrder(kOverlayGlobalZ);
    layer->addChild(background, 33);
    // While it shows the overlay covers the screen and takes every touch, so nothing it
    // hides (the big banner's cross, the scene's buttons) answers; its listener goes with it.
    // A touch on it only sparkles, without a sound: the ad may be about to speak.
    auto* sparkle = TapSparkle::create("loading", TapSparkle::Sound::quiet);
    background->addChild(sparkle, 10);
    auto* cover = EventListenerTouchOneByOne::create();
    cover->setSwallowTouches(true);
    Sprite* covering = background;
    cover->onTouchBegan = [covering, sparkle](Touch* touch, Event*) {
        sparkle->at(covering->convertToNodeSpace(touch->getLocation()));
        return true;
    };
    Context::getCurrent().getDirector().getEventDispatcher()->addEventListenerWithSceneGraphPriority(cover, background);

    store->setBoolForKey(keys::kBigBannerLoad, false);
    if (menu) menu->setEnabled(false);
    GameServices::getCurrent().getRoot().loadAds(2);
    barPosition = Vec2(visible.width * 0.5f, visible.height * 0.5f - visible.height * 34 / 100);
    store->setBoolForKey(keys::kIsOnLoading, true);

    strip = Sprite::create("promotion/Adloading/strip.png");
    strip->setName("strip");
    strip->setPosition(barPosition);
    background->addChild(strip, 3);

    progressBar = ProgressTimer::create(Sprite::create("promotion/Adloading/bar.png"));
    progressBar->setName("progressBar");
    progressBar->setType(ProgressTimer::Type::BAR);
    progressBar->setPosition(barPosition);
    progressBar->setBarChangeRate(Vec2(1, 0));
    progressBar->setMidpoint(Vec2(0, 0.5f));
    progressBar->setPercentage(0);
    background->addChild(progressBar, 5);

    auto showInterstitial = CallFunc::create([] { GameServices::getCurrent().getRoot().showAds(2); });

    int useCase = store->getIntegerForKey(keys::kUseCase, kDefaultUseCase);
    store->setIntegerForKey(keys::kLoad, 1);
    int fill = store->getIntegerForKey(keys::kLoad, 5);
    int show = store->getIntegerForKey(keys::kShow, 1);
    // Only 1 and 2 are known, and both run the timed flow. Any other value would leave the
    // overlay up for good over a scene that then takes no touch: run the default case.
    if (useCase != 1 && useCase != 2) tw::log("useCase %d unknown: running case %d", useCase, kDefaultUseCase);

    Sprite* overlay = background;
    Menu* guarded = menu;
    progressBar->runAction(Sequence::create({
        DelayTime::create(1.0f),
        ProgressFromTo::create(static_cast<float>(fill), progressBar->getPercentage(), 100),
        CallFunc::create([] {
            Context::getCurrent().getUserDefault().setBoolForKey(keys::kIsOnLoading, false);
            tw::log("i am back form hell");
        }),
        DelayTime::create(0.2f),
        CallFunc::create([overlay, guarded] {
            overlay->removeFromParentAndCleanup(true);
            if (guarded) guarded->setEnabled(true);
            Context::getCurrent().getUserDefault().setBoolForKey(keys::kBigBannerLoad, true);
        }),
    }));
    layer->runAction(Sequence::create({DelayTime::create(static_cast<float>(show + 1)), showInterstitial}));
}
