/*
 * Builds the choice screen from the room registry and leaves it for the main menu or the chosen
 * room. init() loads the scene file and gathers one node per room, onEnter() puts the sparkle,
 * buttons and overlays on top, and the end of the transition starts the delay after which
 * openChoices() lets the rooms be picked. choiceNode and choiceOpen run parallel to rooms::all(),
 * so the index a touch finds is also the room's index. promoOpen, inherited from PromoLayer, shuts
 * out new touches both under an overlay and once a room has been picked.
 */
#include "game/activities/GamePlaySceneSelection.h"

#include <string>

#include "engine/actions/Action.h"
#include "engine/base/Context.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/TextureCache.h"
#include "engine/timeline/SceneReader.h"
#include "engine/timeline/Timeline.h"
#include "game/activities/Rooms.h"
#include "game/app/SceneFactory.h"
#include "game/services/NodeOps.h"

using namespace tw;

namespace {
constexpr const char* kSceneFile = "selection.csb";
} // namespace

tw::Scene* scenes::selection() { return GamePlaySceneSelection::createScene(); }

Scene* GamePlaySceneSelection::createScene() {
    auto* layer = create();
    if (!layer) return nullptr;
    Scene* scene = Scene::create();
    scene->addChild(layer);
    return scene;
}

GamePlaySceneSelection* GamePlaySceneSelection::create() { return createAndInit<GamePlaySceneSelection>(); }

GamePlaySceneSelection::~GamePlaySceneSelection() = default;

bool GamePlaySceneSelection::init() {
    if (!Layer::init()) return false;
    // Must stay ahead of everything below that loads a picture, or this scene's own textures would
    // be dropped from the cache too.
    Context::getCurrent().getTextureCache().removeAllTextures();
    listenToAccelerometer();
    listenForTouches();
    addBlackFrame();

    sceneNode = SceneReader::createNode(kSceneFile);
    sceneNode->setName("sceneNode");
    addChild(sceneNode, 0);
    // Two timelines on the same node and file, because openChoices() loops two clips at once,
    // "ButtonAni" on one and "btnBlink" on the other.
    buttonTimeline = SceneReader::runTimelinePaused(sceneNode, kSceneFile);
    blinkTimeline = SceneReader::runTimelinePaused(sceneNode, kSceneFile);

    moreAppBtn = findChild(sceneNode, "apppromotionbtn");
    // Needs the lookup above to have run, and may set moreAppBtn back to null.
    hidePromotionButton();
    // The scene file draws the rooms it knows; a room it does not brings its own picture.
    for (const rooms::Room* room : rooms::all()) {
        const rooms::SelectionButton& button = room->button;
        Node* choice = nullptr;
        if (button.picture) {
            choice = Sprite::create(button.picture);
            choice->setName(button.node);
            choice->setPosition(button.at);
            sceneNode->addChild(choice, 1);
        } else {
            choice = findChild(sceneNode, button.node);
        }
        choiceNode.push_back(choice);
        // Grows in step with choiceNode, once per registry row, so entry i means room i in both.
        // Each choice starts shut.
        choiceOpen.push_back(false);
    }

    bird = findChild(sceneNode, "bird");
    birdTimeline = SceneReader::runTimelinePaused(bird, "birdFly_1.csb");
    birdTimeline->play("fly", true);

    for (int i = 0; i < 3; ++i) {
        // i = 0 gives the node "dog1" and its file "dog1.csb".
        std::string name = "dog" + std::to_string(i + 1);
        dogs[i] = findChild(sceneNode, name);
        dogTimelines[i] = SceneReader::runTimelinePaused(dogs[i], name + ".csb");
        dogTimelines[i]->play("ani1", true);
    }
    return true;
}

void GamePlaySceneSelection::onEnter() {
    // With the promotion on, this can set promoOpen, and touches are then refused until the banner
    // is found closed.
    showEntryPromotions();

    tinySpark = ParticleSystemQuad::create("particles/moveParticle.plist");
    tinySpark->setName("tinySpark");
    tinySpark->setPosition(480, 320);
    addChild(tinySpark, 6);
    // Created idle: the sparkle is restarted by a touch in onTouchBegan() and stopped again when
    // that touch ends.
    tinySpark->stopSystem();

    addSoundButton(742, 56, this);  // clear of home and of the edge (first (750, 45))
    showSoundBtn();

    homeBtn = Sprite::create("home.png");
    homeBtn->setName("homeBtn");
    homeBtn->setPosition(838, 56);
    addChild(homeBtn, 1);

    addExitLayer();
    Layer::onEnter();
}

void GamePlaySceneSelection::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    stopAllEffect();
    nodeops::after(this, kChoiceDelay, [this] { openChoices(); });
}

void GamePlaySceneSelection::openChoices() {
    playEffect("sounds/game-mode-choose.mp3", false);
    buttonTimeline->play("ButtonAni", true);
    blinkTimeline->play("btnBlink", true);
    // Opens the choices whether or not a banner is still up; in that case promoOpen goes on
    // refusing touches in onTouchBegan().
    choiceOpen.assign(choiceOpen.size(), true);
}

bool GamePlaySceneSelection::onTouchBegan(Touch* touch, Event*) {
    if (!isSceneTouchEnable() || promoOpen) return false;
    Vec2 p = touchPoint(touch);
    tinySpark->setPosition(p);
    tinySpark->resetSystem();

    // One touch presses one button at most: more-apps, home, then the choices.
    if (takesTouch(moreAppBtn, p)) {
        openMoreApps();
        return true;
    }

    // Home leaves the gate as it is: the main menu does not use it.
    if (takesTouch(homeBtn, p)) {
        // The order matters: listeners go first so that no further touch arrives, stopAllActions()
        // drops waits still pending on this layer, and the effects are silenced before the click
        // is played, which would otherwise be cut off with them.
        removeAllListeners();
        stopAllActions();
        stopAllEffect();
        playEffect(MusicKeys::kSelectionSound, false);
        runScene(scenes::mainMenu());
        return false;
    }

    for (size_t i = 0; i < choiceNode.size(); ++i) {
        // A touch on a choice that is still shut falls through to the end and only makes the
        // sparkle.
        if (choiceOpen[i] && takesTouch(choiceNode[i], p)) {
            startActivity(static_cast<int>(i));
            return false;
        }
    }
    return true;
}

void GamePlaySceneSelection::startActivity(int choice) {
    // promoOpen doubles as "a choice has been made": no second choice is taken.
    promoOpen = true;
    choiceOpen[choice] = false;
    removeAllListeners();
    stopAllActions();
    stopAllEffect();
    playEffect(MusicKeys::kSelectionSound, false);
    // The index was given out in init() by walking the same list, so it is right only while the
    // registry keeps its order for the life of this scene.
    runScene(rooms::scene(rooms::all()[static_cast<size_t>(choice)]));
}

void GamePlaySceneSelection::onTouchMoved(Touch* touch, Event*) { tinySpark->setPosition(touchPoint(touch)); }

void GamePlaySceneSelection::onTouchEnded(Touch*, Event*) { tinySpark->stopSystem(); }

void GamePlaySceneSelection::onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }

void GamePlaySceneSelection::onAcceleration(Acceleration*, Event*) {}
