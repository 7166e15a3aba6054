#include "game/promotion/exitMenu.h"

#include "engine/actions/Action.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "engine/storage/UserDefault.h"
#include "engine/timeline/SceneReader.h"
#include "engine/timeline/Timeline.h"
#include "engine/ui/Menu.h"

using namespace tw;

namespace {
UserDefault* store() { return UserDefault::getInstance(); }

// The delayed steps of a close, which opening the dialog again cancels.
constexpr int kCloseStepTag = 0x6578;

void after(Node* node, float delay, std::function<void()> fn) {
    auto* step = Sequence::create({DelayTime::create(delay), CallFunc::create(std::move(fn))});
    step->setTag(kCloseStepTag);
    node->runAction(step);
}
} // namespace

exitMenu* exitMenu::createExitMenu(Menu* menu, Layer* layer) { return create(menu, layer); }

exitMenu* exitMenu::create(Menu* menu, Layer* layer) { return createAndInit<exitMenu>(menu, layer); }

exitMenu::~exitMenu() {
    // The key listener has a fixed priority, so nothing detaches it with the node; a dialog
    // whose scene is gone must stop answering the back key. We hold a reference of our own,
    // so the pointer is good even if the dispatcher already dropped it at a scene change.
    if (keyListener) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(keyListener);
        keyListener->release();
    }
}

bool exitMenu::init(Menu* m, Layer* layer) {
    if (!Layer::init()) return false;
    menu = m;
    ownerLayer = layer;
    touchListener = EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener, this);
    loadDefault();
    return true;
}

void exitMenu::loadDefault() {
    store()->setBoolForKey("touchState", true);
    dialogShown = false;

    keyListener = EventListenerKeyboard::create();
    keyListener->retain();
    keyListener->onKeyReleased = [this](KeyCode code, Event* e) { onKeyReleased(code, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keyListener, 3);

    shadeNode = SceneReader::createNode("Armatures/black.csb");
    shadeNode->setName("shadeNode");
    shadeNode->setPosition(480, 320);
    shadeNode->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Shade and dialog take the global z-order the scene gives this layer (above the big
    // banner and the loading overlay): an open dialog the child cannot see would take taps.
    addChild(shadeNode, 0);
    shadeNode->setVisible(false);

    dialogNode = SceneReader::createNode("exitMenu.csb");
    dialogNode->setName("dialogNode");
    dialogNode->setPosition(480, 320);
    dialogNode->setAnchorPoint(Vec2(0.5f, 0.5f));
    addChild(dialogNode, 0);

    timeline = SceneReader::runTimelinePaused(dialogNode, "exitMenu.csb");

    textNode = findChild(dialogNode, "text");
    yesButton = findChild(textNode, "yes");
    noButton = findChild(textNode, "no");
}

void exitMenu::openDialog() {
    // A close just before (back, back, back) must not hand touches back under this opening.
    while (getActionByTag(kCloseStepTag)) stopActionByTag(kCloseStepTag);
    dialogShown = true;
    store()->setBoolForKey("touchState", false);
    timeline->play("exitIn", false);
    shadeNode->setVisible(true);
    store()->setBoolForKey("exitVisible", true);
    if (menu) menu->setEnabled(false);
}

void exitMenu::closeDialog(bool clearVisibleNow) {
    dialogShown = false;
    // Touches come back only once the dialog has gone.
    after(this, 1.5f, [] { store()->setBoolForKey("touchState", true); });
    timeline->play("exitOut", false);
    shadeNode->setVisible(false);
    if (clearVisibleNow) store()->setBoolForKey("exitVisible", false);
    after(this, 0.1f, [] { store()->setBoolForKey("exitVisible", false); });
    if (menu) menu->setEnabled(true);
}

void exitMenu::onKeyReleased(KeyCode code, Event*) {
    if (code != KeyCode::BACK && code != KeyCode::BACKSPACE) return;
    if (dialogShown)
        closeDialog(true);
    else
        openDialog();
}

bool exitMenu::onTouchBegan(Touch* touch, Event*) {
    // A closed dialog is not there for the child: the scene beneath has the touch.
    if (!dialogShown) return false;
    const Vec2 p = textNode ? textNode->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    if (noButton && noButton->getBoundingBox().containsPoint(p)) {
        closeDialog(false);
    } else if (yesButton && yesButton->getBoundingBox().containsPoint(p)) {
        store()->setBoolForKey("exitVisible", false);
        Director::getInstance()->end();
        Application::terminateProcess(0);
    }
    // The open dialog takes every touch (the listener swallows): nothing beneath it acts,
    // whether or not that screen honours the gate.
    return true;
}
