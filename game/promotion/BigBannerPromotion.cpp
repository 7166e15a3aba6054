#include "game/promotion/BigBannerPromotion.h"

#include <string>

#include "engine/actions/Action.h"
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

using namespace tw;

namespace {
UserDefault* store() { return UserDefault::getInstance(); }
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
    auto* listener = EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [this](const std::vector<Touch*>& touches, Event*) { onTouchesBegan(touches); };
    auto remember = [this](const std::vector<Touch*>& touches, Event*) {
        if (!touches.empty()) touchPoint = touches.front()->getLocation();
    };
    listener->onTouchesMoved = remember;
    listener->onTouchesEnded = remember;
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    // While it is up the banner covers the screen: it takes every touch itself, so nothing
    // hidden beneath it (the scene's sound button) answers. Closed, touches go on as before.
    auto* cover = EventListenerTouchOneByOne::create();
    cover->setSwallowTouches(true);
    cover->onTouchBegan = [this](Touch* t, Event*) {
        if (!covering) return false;
        onTouchesBegan({t});
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(cover, this);
}

void BigBannerPromotion::initGame() {
    Root::getInstance()->hideAds(1);
    Promotion::instance()->callForLinks();
    store()->setBoolForKey("BigBannerCross", false);

    rootNode = SceneReader::createNode("promotion/BigBannerland.csb");
    rootNode->setName("rootNode");
    rootNode->setPosition(480, 320);
    rootNode->setAnchorPoint(Vec2(0.5f, 0.5f));
    rootNode->setGlobalZOrder(kPictureGlobalZ);
    addChild(rootNode, 0);

    timeline = SceneReader::runTimelinePaused(rootNode, "promotion/BigBannerland.csb");
    timeline->play("ShowAdd", false);

    crossButton = findChild(rootNode, "cross");
    if (crossButton) crossButton->setPositionY(crossButton->getPositionY() - 90);
    bannerImage = findChild<Sprite>(rootNode, "white");

    bannerReady = store()->getBoolForKey("downloadBigBanner", false);
    if (bannerReady) showDownloadedPicture(bannerImage, store()->getStringForKey("ImagePathgameName1.png"));
}

void BigBannerPromotion::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    touchPoint = rootNode->convertToNodeSpace(touches.front()->getLocation());
    playEffect("sounds/selection.mp3", false);

    if (crossButton && crossButton->isVisible() && crossButton->getBoundingBox().containsPoint(touchPoint)) {
        store()->setBoolForKey("BigBannerCross", true);
        covering = false;
        // Not under an exit dialog opened meanwhile: its own close hands touches back.
        runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([] {
                                        if (!store()->getBoolForKey("exitVisible", false))
                                            store()->setBoolForKey("touchState", true);
                                    })}));
        timeline->play("Empty", false);
        Root::getInstance()->loadAds(1);
        Root::getInstance()->showAds(1);
    }

    // The picture links to the promoted app, but not under the exit dialog and not before
    // the real picture is there.
    if (bannerImage && bannerImage->isVisible() && bannerImage->getBoundingBox().containsPoint(touchPoint) &&
        !store()->getBoolForKey("exitVisible", false) && bannerReady) {
        std::string link = store()->getStringForKey("BiggBannerlinkget0", "");
        if (!link.empty()) openPromotedLink(link);
    }
}
