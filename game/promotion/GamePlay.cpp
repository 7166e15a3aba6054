/*
 * Runs the tile screen from a scene file: the constructor registers the touch listener, then asks
 * for the feed, hides the banner ad and looks up the controls. Whether downloaded pictures are
 * used is settled during that build, so ones that arrive later show only on a screen built
 * afterwards. A touch start is converted into rootNode's space, kept in touchPoint and tested
 * against the controls, which turn the page, close the screen or open a link.
 */
#include "game/promotion/GamePlay.h"

#include <string>

#include "engine/actions/Action.h"
#include "engine/base/Context.h"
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
#include "game/services/GameServices.h"
#include "game/services/NodeOps.h"
#include "game/services/SettingsKeys.h"

using namespace tw;

namespace {
UserDefault* store() { return &Context::getCurrent().getUserDefault(); }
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
    listenForPromotionTouches(this, touchPoint,
                              [this](const std::vector<Touch*>& touches) { onTouchesBegan(touches); });
}

void GamePlay::initGame() {
    // The answer comes on a later frame, so this request cannot change the kMoreAppsDone read
    // further down; when that flag is already true, nothing is requested.
    GameServices::getCurrent().getPromotion().callforMoreApps();
    store()->setBoolForKey(keys::kHideTestBanner, true);
    GameServices::getCurrent().getRoot().hideAds(1);

    rootNode = nodeops::centred(SceneReader::createNode(kSceneFile), "rootNode");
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
    imagesReady = store()->getBoolForKey(keys::kMoreAppsDone, false);
    // The first picture to arrive sets the flag, so it does not promise a full set: with three of
    // eleven downloaded, all eleven tiles are tried and eight keep their own picture.
    if (imagesReady)
        for (int i = 0; i < kTiles; ++i)
            showDownloadedPicture(tiles[i], store()->getStringForKey(keys::moreAppImagePath(i)));
}

bool GamePlay::hit(const Node* control) const {
    return nodeops::takesTouch(control, touchPoint);
}

void GamePlay::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    // Only the first finger counts. The conversion has to precede the tests below, because hit()
    // reads touchPoint, which moves and ends overwrite with world coordinates.
    touchPoint = rootNode->convertToNodeSpace(touches.front()->getLocation());
    // Each control on its own: the scene file keeps them apart.
    if (hit(crossButton)) close();
    if (hit(nextButton)) timeline->play("nextScreen", false);
    if (hit(backButton)) timeline->play("showScreen", false);
    for (int i = 0; i < kTiles; ++i)
        if (imagesReady && hit(tiles[i])) openTile(i);
}

// Reverses what initGame did to the banner ad and kHideTestBanner. kMoreAppClick is set at once,
// but kTouchState turns true only half a second later.
void GamePlay::close() {
    store()->setBoolForKey(keys::kMoreAppClick, true);
    GameServices::getCurrent().getRoot().loadAds(1);
    GameServices::getCurrent().getRoot().showAds(1);
    store()->setBoolForKey(keys::kHideTestBanner, false);
    nodeops::after(this, 0.5f, [] { store()->setBoolForKey(keys::kTouchState, true); });
    timeline->play("Empty", false);
}

void GamePlay::openTile(int i) {
    const std::string link = store()->getStringForKey(keys::moreAppLink(i), "");
    // The first eight tiles always had a game behind them; the last three may not.
    if (i >= kFirstTileNeedingALink && link.empty()) return;
    openPromotedLink(link);
}
