#include "game/promotion/BigBannerPromotion.h"

#include <string>

#include "engine/actions/Action.h"
#include "engine/base/Context.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "engine/timeline/SceneReader.h"
#include "engine/timeline/Timeline.h"
#include "game/promotion/PromotedApp.h"
#include "game/promotion/Promotion.h"
#include "game/promotion/Root.h"
#include "game/services/GameServices.h"
#include "game/services/NodeOps.h"
#include "game/services/SettingsKeys.h"

using namespace tw;

namespace {
UserDefault* store() { return &Context::getCurrent().getUserDefault(); }
} // namespace

BigBannerPromotion* BigBannerPromotion::scene(int a, int b) {
    auto* banner = new BigBannerPromotion(a, b);
    banner->autorelease();
    return banner;
}

BigBannerPromotion::BigBannerPromotion(int, int) {
    Layer::init();
    createAllListener();
    initGame();
}

BigBannerPromotion::~BigBannerPromotion() = default;

void BigBannerPromotion::onEnter() { Layer::onEnter(); }
void BigBannerPromotion::onExit() { Layer::onExit(); }

void BigBannerPromotion::createAllListener() {
    listenForPromotionTouches(this, touchPoint,
                              [this](const std::vector<Touch*>& touches) { onTouchesBegan(touches); });

    // While it is up the banner covers the screen: it takes every touch itself, so nothing
    // hidden beneath it (the scene's sound button) answers. Closed, touches go on as before.
    auto* cover = EventListenerTouchOneByOne::create();
    cover->setSwallowTouches(true);
    cover->onTouchBegan = [this](Touch* t, Event*) {
        if (!covering) return false;
        onTouchesBegan({t});
        return true;
    };
    Context::getCurrent().getDirector().getEventDispatcher()->addEventListenerWithSceneGraphPriority(cover, this);
}

void BigBannerPromotion::initGame() {
    GameServices::getCurrent().getRoot().hideAds(1);
    GameServices::getCurrent().getPromotion().callForLinks();
    store()->setBoolForKey(keys::kBigBannerCross, false);

    rootNode = nodeops::centred(SceneReader::createNode("promotion/BigBannerland.csb"), "rootNode");
    rootNode->setGlobalZOrder(kPictureGlobalZ);
    addChild(rootNode, 0);

    timeline = SceneReader::runTimelinePaused(rootNode, "promotion/BigBannerland.csb");
    timeline->play("ShowAdd", false);

    // The cross stays on the banner's corner, where the scene file draws it: moved down it
    // would lie over the scene's gift button, which a second tap would then open.
    crossButton = findChild(rootNode, "cross");
    bannerImage = findChild<Sprite>(rootNode, "white");

    bannerReady = store()->getBoolForKey(keys::kBannerDone, false);
    if (bannerReady) showDownloadedPicture(bannerImage, store()->getStringForKey(keys::bannerLandscapePath()));
}

void BigBannerPromotion::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    touchPoint = rootNode->convertToNodeSpace(touches.front()->getLocation());
    playEffect(MusicKeys::kSelectionSound, false);

    if (nodeops::takesTouch(crossButton, touchPoint)) {
        store()->setBoolForKey(keys::kBigBannerCross, true);
        covering = false;
        // Not under an exit dialog opened meanwhile: its own close hands touches back.
        nodeops::after(this, 0.5f, [] {
            if (!store()->getBoolForKey(keys::kExitVisible, false)) store()->setBoolForKey(keys::kTouchState, true);
        });
        timeline->play("Empty", false);
        GameServices::getCurrent().getRoot().loadAds(1);
        GameServices::getCurrent().getRoot().showAds(1);
    }

    // The picture links to the promoted app, but not under the exit dialog and not before
    // the real picture is there.
    if (nodeops::takesTouch(bannerImage, touchPoint) &&
        !store()->getBoolForKey(keys::kExitVisible, false) && bannerReady) {
        std::string link = store()->getStringForKey(keys::kBannerLink, "");
        if (!link.empty()) openPromotedLink(link);
    }
}
