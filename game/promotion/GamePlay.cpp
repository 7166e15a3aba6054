#include "game/promotion/GamePlay.h"

#include "engine/actions/Action.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/promotion/Promotion.h"
#include "game/promotion/Root.h"

using namespace tw;

namespace {
UserDefault* store() { return UserDefault::getInstance(); }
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
    // Not swallowing and never claiming: the opener beneath guards itself.
    auto* listener = EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [this](const std::vector<Touch*>& touches, Event*) {
        if (touches.empty() || closed) return;
        Vec2 p = rootNode->convertToNodeSpace(touches.front()->getLocation());
        if (!crossButton->isVisible() || !crossButton->getBoundingBox().containsPoint(p)) return;
        closed = true;
        store()->setBoolForKey("MoreAppClick", true);
        Root::getInstance()->loadAds(1);
        Root::getInstance()->showAds(1);
        store()->setBoolForKey("hidetestbaanner", false);
        runAction(Sequence::create({DelayTime::create(0.5f),
                                    CallFunc::create([] { store()->setBoolForKey("touchState", true); })}));
        // The layer stays with its opener, hidden.
        crossButton->setVisible(false);
        rootNode->setVisible(false);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void GamePlay::initGame() {
    Promotion::instance()->callforMoreApps();
    store()->setBoolForKey("hidetestbaanner", true);
    Root::getInstance()->hideAds(1);

    rootNode = Node::create();
    rootNode->setName("rootNode");
    rootNode->setContentSize(Size(960, 640));
    rootNode->setAnchorPoint(Vec2(0.5f, 0.5f));
    rootNode->setPosition(480, 320);
    rootNode->setGlobalZOrder(3);
    addChild(rootNode, 0);

    auto* dim = Sprite::create("popup/dim.png");
    dim->setName("dim");
    dim->setPosition(480, 320);
    dim->setOpacity(150);  // the opener stays in sight behind the panel
    rootNode->addChild(dim, 0);

    auto* panel = Sprite::create("BigBanner/banner.png");
    panel->setName("panel");
    panel->setPosition(480, 330);
    rootNode->addChild(panel, 1);

    auto* puppy = Sprite::create("puppies/golden.png");
    puppy->setName("puppy");
    puppy->setPosition(150, 150);
    puppy->setScale(0.8f);
    rootNode->addChild(puppy, 2);

    crossButton = Sprite::create("popup/close.png");
    crossButton->setName("crossButton");
    crossButton->setPosition(835, 530);
    rootNode->addChild(crossButton, 3);
}
