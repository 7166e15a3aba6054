#include "game/promotion/exitMenu.h"

#include "engine/actions/Action.h"
#include "engine/base/Context.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "engine/storage/UserDefault.h"
#include "engine/timeline/SceneReader.h"
#include "engine/timeline/Timeline.h"
#include "engine/ui/Menu.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "game/parents/ParentSettings.h"
#include "game/services/GameServices.h"
#include "game/services/NodeOps.h"
#include "game/services/ParentalGate.h"
#include "game/services/Platform.h"
#include "game/services/SettingsKeys.h"
#include "game/services/TapSparkle.h"

using namespace tw;

namespace {
UserDefault* store() { return &Context::getCurrent().getUserDefault(); }

// The delayed steps of a close, which opening the dialog again cancels.
constexpr int kCloseStepTag = 0x6578;

void after(Node* node, float delay, std::function<void()> fn) { nodeops::after(node, delay, std::move(fn), kCloseStepTag); }
} // namespace

void exitMenu::endNow() {
    store()->setBoolForKey(keys::kExitVisible, false);
    Context::getCurrent().getDirector().end();
    Application::terminateProcess(0);
}

void exitMenu::quit() {
    if (!GameServices::getCurrent().getParentSettings().keepChildIn()) return endNow();
    if (!ParentalGate::show("quit", "", [] { endNow(); })) tw::log("exit: kept in; quitting needs the gate");
}

void exitMenu::askToQuit() {
    Scene* scene = Context::getCurrent().getDirector().getRunningScene();
    exitMenu* dialog = nullptr;
    if (scene && !Context::getCurrent().getDirector().isInTransition())
        for (Node* layer : scene->getChildren())
            if (auto* d = dynamic_cast<exitMenu*>(layer->getChildByName("exitLayer"))) dialog = d;
    if (!dialog) return quit();
    if (!dialog->dialogShown) dialog->openDialog();
}

exitMenu* exitMenu::createExitMenu(Menu* menu, Layer* layer) { return create(menu, layer); }

exitMenu* exitMenu::create(Menu* menu, Layer* layer) { return createAndInit<exitMenu>(menu, layer); }

exitMenu::~exitMenu() {
    // The key listener has a fixed priority, so nothing detaches it with the node; a dialog
    // whose scene is gone must stop answering the back key. We hold a reference of our own,
    // so the pointer is good even if the dispatcher already dropped it at a scene change.
    if (keyListener) {
        Context::getCurrent().getDirector().getEventDispatcher()->removeEventListener(keyListener);
        keyListener->release();
    }
}

bool exitMenu::init(Menu* m, Layer* layer) {
    if (!Layer::init()) return false;
    menu = m;
    ownerLayer = layer;
    touchListener = addTouchListener(true);
    loadDefault();
    return true;
}

void exitMenu::loadDefault() {
    store()->setBoolForKey(keys::kTouchState, true);
    dialogShown = false;

    keyListener = EventListenerKeyboard::create();
    keyListener->retain();
    keyListener->onKeyReleased = [this](KeyCode code, Event* e) { onKeyReleased(code, e); };
    Context::getCurrent().getDirector().getEventDispatcher()->addEventListenerWithFixedPriority(keyListener, 3);

    shadeNode = nodeops::centred(SceneReader::createNode("Armatures/black.csb"), "shadeNode");
    // Shade and dialog take the global z-order the scene gives this layer (above the big
    // banner and the loading overlay): an open dialog the child cannot see would take taps.
    addChild(shadeNode, 0);
    shadeNode->setVisible(false);

    dialogNode = nodeops::centred(SceneReader::createNode("exitMenu.csb"), "dialogNode");
    addChild(dialogNode, 0);

    timeline = SceneReader::runTimelinePaused(dialogNode, "exitMenu.csb");

    sparkle = TapSparkle::create("exit", TapSparkle::Sound::twinkle);
    addChild(sparkle, 1);

    textNode = findChild(dialogNode, "text");
    yesButton = findChild(textNode, "yes");
    noButton = findChild(textNode, "no");
}

void exitMenu::openDialog() {
    // A close just before (back, back, back) must not hand touches back under this opening.
    while (getActionByTag(kCloseStepTag)) stopActionByTag(kCloseStepTag);
    dialogShown = true;
    // A drag under way ends here, as if let go: nothing is finished under "Exit?".
    Context::getCurrent().getDirector().getEventDispatcher()->cancelClaimedTouches();
    store()->setBoolForKey(keys::kTouchState, false);
    timeline->play("exitIn", false);
    shadeNode->setVisible(true);
    store()->setBoolForKey(keys::kExitVisible, true);
    if (menu) menu->setEnabled(false);
}

void exitMenu::closeDialog(bool clearVisibleNow) {
    dialogShown = false;
    // Touches come back only once the dialog has gone.
    after(this, 1.5f, [] { store()->setBoolForKey(keys::kTouchState, true); });
    timeline->play("exitOut", false);
    shadeNode->setVisible(false);
    if (clearVisibleNow) store()->setBoolForKey(keys::kExitVisible, false);
    after(this, 0.1f, [] { store()->setBoolForKey(keys::kExitVisible, false); });
    if (menu) menu->setEnabled(true);
}

void exitMenu::onKeyReleased(KeyCode code, Event*) {
    if (code != KeyCode::BACK && code != KeyCode::BACKSPACE) return;
    // A page has no app to leave: Escape there offers no way out of the game.
    if (platform::inPage()) return;
    if (dialogShown)
        closeDialog(true);
    else
        openDialog();
}

bool exitMenu::onTouchBegan(Touch* touch, Event*) {
    // A closed dialog is not there for the child: the scene beneath has the touch.
    if (!dialogShown) return false;
    const Vec2 p = textNode ? textNode->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    if (nodeops::takesTouch(noButton, p)) {
        closeDialog(false);
    } else if (nodeops::takesTouch(yesButton, p)) {
        if (GameServices::getCurrent().getParentSettings().keepChildIn()) closeDialog(false);
        quit();
    } else {
        sparkle->at(convertToNodeSpace(touch->getLocation()));
    }
    // The open dialog takes every touch (the listener swallows): nothing beneath it acts,
    // whether or not that screen honours the gate.
    return true;
}
