/*
 * Builds the reward popup, plays its celebration and turns a tap on home, replay or next into a
 * change of scene. init() finds the parts of the layout and leaves the buttons deaf; showLevel()
 * has to follow, because its last step sets touchActive. From then on onTouchBegan() uses
 * sceneNumber to look up the finished room and choose the scene to fade to.
 */
#include "game/services/LevelUp.h"

#include <limits>

#include "engine/actions/Action.h"
#include "engine/base/Context.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "engine/timeline/SceneReader.h"
#include "engine/timeline/Timeline.h"
#include "engine/ui/Menu.h"
#include "game/activities/Rooms.h"
#include "game/app/SceneFactory.h"
#include "game/services/NodeOps.h"
#include "game/services/SettingsKeys.h"

using namespace tw;

namespace {
constexpr const char* kPopupFile = "levelUpMenu_0.csb";

ParticleSystemQuad* emitter(Node* parent, const char* name) {
    return findChild<ParticleSystemQuad>(parent, name);
}

// Clears the shared dispatcher, not just the popup's listener, so a second tap during the fade
// cannot start another change. Call it before building the next scene, or listeners that scene has
// already added would go too.
void removeAllListeners() { Context::getCurrent().getDirector().getEventDispatcher()->removeAllEventListeners(); }

bool pressed(const Node* button, Vec2 p) { return nodeops::takesTouch(button, p); }
} // namespace

LevelUp* LevelUp::createLevelUp(Menu* menu, Layer* layer, int number) { return create(menu, layer, number); }

LevelUp* LevelUp::create(Menu* menu, Layer* layer, int number) { return createAndInit<LevelUp>(menu, layer, number); }

LevelUp::~LevelUp() = default;

void LevelUp::onEnterTransitionDidFinish() { Layer::onEnterTransitionDidFinish(); }

bool LevelUp::init(Menu* menu, Layer* layer, int number) {
    if (!Layer::init()) return false;
    sceneNumber = number;
    ownerLayer = layer;

    popupListener = addTouchListener(true);
    // On screen the popup takes every touch; a drag under way ends as if let go.
    Context::getCurrent().getDirector().getEventDispatcher()->cancelClaimedTouches();

    touchActive = false;
    popupNode = SceneReader::createNode(kPopupFile);
    popupNode->setName("popupNode");
    // The menu may be null. Nothing in this class shows it again, since the buttons leave by
    // replacing the whole scene.
    if (menu) {
        menu->setEnabled(false);
        menu->setVisible(false);
    }
    popupNode->setPosition(480, 320);
    popupNode->setAnchorPoint(Vec2(0.5f, 0.5f));
    popupNode->setScale(1.0f);
    addChild(popupNode, 15);
    // Above the activity's own buttons and frame, whatever their local order.
    popupNode->setGlobalZOrder(10);
    // The timeline runs as an action on the popup node; showLevel() later picks the animation it
    // plays.
    popupTimeline = SceneReader::createTimeline(kPopupFile);
    popupNode->runAction(popupTimeline);

    homeButton = findChild(popupNode, "home");
    nextButton = findChild(popupNode, "next_btn");
    replayButton = findChild(popupNode, "replay");
    captureButton = findChild(popupNode, "capture");
    textSprite = findChild<Sprite>(findChild(popupNode, "popup"), "Text");
    // The emitters are used below without a null check, so the layout must hold particle systems
    // under these three names.
    heart0 = emitter(popupNode, "heart0");
    heart1 = emitter(popupNode, "heart1");
    star = emitter(popupNode, "star");
    // Keeps the particles quiet until the celebration: showLevel() restarts star, then heart1, and
    // leaves heart0 stopped.
    heart0->stopSystem();
    heart1->stopSystem();
    star->stopSystem();
    return true;
}

// The delays add up: the star bursts at 0.33 s, the sound and heart1 follow at 0.48 s, and the
// buttons wake at 1.48 s. kButtonsReady repeats that total but does not drive it, so change the
// two together.
void LevelUp::showLevel() {
    runAction(Sequence::create({
        CallFunc::create([this] { popupTimeline->play("ToyRewardGiven", false); }),
        DelayTime::create(0.33f),
        CallFunc::create([this] { star->resetSystem(); }),
        DelayTime::create(0.15f),
        CallFunc::create([this] {
            playEffect("sounds/congratulation.mp3", false);
            heart1->resetSystem();
        }),
        DelayTime::create(1.0f),
        CallFunc::create([this] {
            popupTimeline->play("TextAni", true);
            touchActive = true;
        }),
    }));
}

// Takes every touch (the listener swallows): nothing under the popup answers, neither
// during the celebration, when a tap does nothing at all, nor after it.
bool LevelUp::onTouchBegan(Touch* touch, Event*) {
    if (!touchActive) return true;
    Vec2 p = convertToNodeSpace(touch->getLocation());
    // Once the buttons are awake, every tap makes this sound, even one that hits no button.
    playEffect(MusicKeys::kSelectionSound, false);
    if (pressed(homeButton, p)) {
        // Saved before the selection scene is built, so that scene can already read the finished
        // activity's number.
        Context::getCurrent().getUserDefault().setIntegerForKey(keys::kHandPointerPosition, sceneNumber);
        removeAllListeners();
        runScene(scenes::selection());
        return true;
    }
    if (pressed(replayButton, p)) {
        removeAllListeners();
        if (const rooms::Room* room = rooms::completing(sceneNumber)) runScene(rooms::scene(room));
        return true;
    }
    if (pressed(nextButton, p)) {
        removeAllListeners();
        const rooms::Room* finished = rooms::completing(sceneNumber);
        const rooms::Room* next = finished ? rooms::named(finished->next) : nullptr;
        if (next) runSceneNumber(static_cast<unsigned>(next->sceneNumber));
    }
    return true;
}

// The popup knows its room by the number the room opened it with (the registry's
// level-complete number): replay is that room, next the room its row names next.
void LevelUp::runSceneNumber(unsigned int number) {
    // A larger number would turn negative in the cast below (4294967295 would become -1), so it is
    // dropped first.
    if (number > static_cast<unsigned>(std::numeric_limits<int>::max())) return;
    if (const rooms::Room* room = rooms::numbered(static_cast<int>(number))) runScene(rooms::scene(room));
}
