#include "game/promotion/GamePlay.h"

#include <string>

#include "engine/actions/Action.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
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
constexpr const char* kSceneFile = "promotion/moreappPromotionland.csb";
} // namespace

Layer* GamePlay::scene(int a, int b) {
    auto* screen = new GamePlay(a, b);
    screen->autorelease();
    return screen;
}

GamePlay::GamePlay(int, int) {
    Layer::init();
    createAllListener();
    initGame();
}

GamePlay::~GamePlay() = default;

void GamePlay::onEnter() { Layer::onEnter(); }
void GamePlay::onExit() { Layer::onExit(); }

void GamePlay::createAllListener() {
    auto* listener = EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [this](const std::vector<Touch*>& touches, Event*) { onTouchesBegan(touches); };
    auto remember = [this](const std::vector<Touch*>& touches, Event*) {
        if (!touches.empty()) touchPoint = touches.front()->getLocation();
    };
    listener->onTouchesMoved = remember;
    listener->onTouchesEnded = remember;
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void GamePlay::initGame() {
    Promotion::instance()->callforMoreApps();
    store()->setBoolForKey("hidetestbaanner", true);
    Root::getInstance()->hideAds(1);

    rootNode = SceneReader::createNode(kSceneFile);
    rootNode->setName("rootNode");
    rootNode->setPosition(480, 320);
    rootNode->setAnchorPoint(Vec2(0.5f, 0.5f));
    rootNode->setGlobalZOrder(3);
    addChild(rootNode, 0);

    timeline = SceneReader::runTimelinePaused(rootNode, kSceneFile);
    timeline->play("showScreen", false);

    crossButton = findChild(rootNode, "crossbtn");
    nextButton = findChild(rootNode, "nextbtn");
    backButton = findChild(rootNode, "backbtn");
    for (int i = 0; i < kTiles; ++i) tiles[i] = findChild<Sprite>(rootNode, "exitAd_" + std::to_string(i));

    // Tiles whose picture has not arrived, or did not turn out to be a picture, keep the
    // scene file's own.
    imagesReady = store()->getBoolForKey(PromotionKeys::kMoreAppsDone, false);
    if (imagesReady)
        for (int i = 0; i < kTiles; ++i)
            showDownloadedPicture(tiles[i], store()->getStringForKey(PromotionKeys::moreAppImagePath(i)));
}

bool GamePlay::hit(const Node* control) const {
    return control && control->isVisible() && control->getBoundingBox().containsPoint(touchPoint);
}

void GamePlay::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    touchPoint = rootNode->convertToNodeSpace(touches.front()->getLocation());
    // Each control on its own: the scene file keeps them apart.
    if (hit(crossButton)) close();
    if (hit(nextButton)) timeline->play("nextScreen", false);
    if (hit(backButton)) timeline->play("showScreen", false);
    for (int i = 0; i < kTiles; ++i)
        if (imagesReady && hit(tiles[i])) openTile(i);
}

void GamePlay::close() {
    store()->setBoolForKey("MoreAppClick", true);
    Root::getInstance()->loadAds(1);
    Root::getInstance()->showAds(1);
    store()->setBoolForKey("hidetestbaanner", false);
    runAction(Sequence::create(
        {DelayTime::create(0.5f), CallFunc::create([] { store()->setBoolForKey("touchState", true); })}));
    timeline->play("Empty", false);
}

void GamePlay::openTile(int i) {
    const std::string link = store()->getStringForKey(PromotionKeys::moreAppLink(i), "");
    // The first eight tiles always had a game behind them; the last three may not.
    if (i >= kFirstTileNeedingALink && link.empty()) return;
    openPromotedLink(link);
}
