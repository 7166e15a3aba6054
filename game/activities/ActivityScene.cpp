#include "game/activities/ActivityScene.h"

#include "engine/actions/Action.h"
#include "engine/base/Context.h"
#include "engine/input/Device.h"
#include "engine/input/EventListener.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/TextureCache.h"
#include "engine/storage/UserDefault.h"
#include "engine/timeline/SceneReader.h"
#include "engine/timeline/Timeline.h"
#include "game/services/LevelUp.h"
#include "game/services/NodeOps.h"
#include "game/services/SettingsKeys.h"

using namespace tw;
using namespace activities;

namespace {

constexpr Vec2 kCanvasCentre(480, 320);
constexpr Vec2 kDressBurstPos(510, 50);

ParticleSystemQuad* addEmitter(Layer* layer, const char* file, const char* name, Vec2 pos, int z) {
    auto* emitter = ParticleSystemQuad::create(file);
    emitter->setName(name);
    emitter->setPosition(pos);
    layer->addChild(emitter, z);
    emitter->stopSystem();
    return emitter;
}

Sprite* addButton(Layer* layer, const char* image, const char* name, Vec2 pos, float scale) {
    auto* button = Sprite::create(image);
    button->setName(name);
    button->setPosition(pos);
    button->setScale(scale);
    layer->addChild(button, 1);
    return button;
}

} // namespace

ActivityScene::ActivityScene(const rooms::Room& room)
    : machine(*this, *room.table), row(room), cfg(*room.config) {}

ActivityScene::~ActivityScene() = default;

Scene* ActivityScene::createScene(const rooms::Room& row) { return makeScene<ActivityScene>(row); }

Scene* ActivityScene::adopt(ActivityScene* layer) {
    if (!layer) return nullptr;
    const bool physics = layer->cfg.physics;
    Scene* scene = physics ? Scene::createWithPhysics() : Scene::create();
    try {
        if (!layer->initRoom(physics ? scene->getPhysicsWorld() : nullptr)) {
            delete layer;
            return nullptr;
        }
    } catch (...) {
        layer->autorelease();  // a missing asset in strict mode: it goes with the pool
        throw;
    }
    layer->autorelease();
    scene->addChild(layer);
    return scene;
}

// --- creation ---

bool ActivityScene::initRoom(PhysicsWorld* world) { return cfg.physics ? initWithWorld(world) : initPlain(); }

bool ActivityScene::initWithWorld(PhysicsWorld* world) {
    if (!Layer::init()) return false;
    // The previous screen's images go before this one loads its own.
    Context::getCurrent().getTextureCache().removeAllTextures();
    promoOpen = false;
    setPhyWorld(world);

    // Nothing collides: the edge box is the only body there is.
    auto* contact = EventListenerPhysicsContact::create();
    contact->onContactBegin = [](PhysicsContact&) { return false; };
    contact->onContactPreSolve = [](PhysicsContact&, PhysicsContactPreSolve&) { return false; };
    contact->onContactPostSolve = [](PhysicsContact&, const PhysicsContactPostSolve&) {};
    Context::getCurrent().getDirector().getEventDispatcher()->addEventListenerWithSceneGraphPriority(contact, this);

    listenToAccelerometer();
    listenForTouches();
    addBlackFrame();
    addCoach();
    loadSceneFile();
    bindTable();
    setUpActivity();
    LoadButton();
    return true;
}

bool ActivityScene::initPlain() {
    if (!Layer::init()) return false;
    Context::getCurrent().getTextureCache().removeAllTextures();
    listenToAccelerometer();
    listenForTouches();
    promoOpen = false;
    addBlackFrame();
    addCoach();
    loadSceneFile();
    bindTable();
    setUpActivity();
    return true;
}

// Above the room and its buttons, under the popups and dialogs.
void ActivityScene::addCoach() {
    coach = Coach::create(*this);
    addChild(coach, kCoachZ);
}

void ActivityScene::loadSceneFile() {
    sceneNode = SceneReader::createNode(cfg.sceneFile);
    sceneNode->setName("sceneNode");
    if (cfg.physics) {
        sceneNode->setAnchorPoint(Vec2(0.5f, 0.5f));
        sceneNode->setPosition(kCanvasCentre);
    } else {
        sceneNode->setPosition(0, 0);
    }
    addChild(sceneNode, 0);
    sceneTimeline = SceneReader::createTimeline(cfg.sceneFile);
    sceneNode->runAction(sceneTimeline);
    if (cfg.physics) sceneTimeline->gotoFrameAndPause(0);
    moreAppBtn = findChild(sceneNode, "apppromotionbtn");
    hidePromotionButton();

    // The characters of the idle loop; every other node is the activity's own.
    if (cfg.girlNode) {
        girl = findChild(sceneNode, cfg.girlNode);
        girlTimeline = SceneReader::runTimelinePaused(girl, cfg.girlFile);
    }
    if (cfg.dogNode) {
        dog = findChild(sceneNode, cfg.dogNode);
        dogTimeline = SceneReader::runTimelinePaused(dog, cfg.dogFile);
    }
}

// The table's names are checked once, and its set-up run, before anything plays.
void ActivityScene::bindTable() {
    machine.addTimeline(steps::kMain, sceneTimeline);
    addOwnNodes();
    machine.bind(sceneNode, cfg.sceneFile);
    reactions.bind(sceneNode, cfg.sceneFile, cfg.cast);
}

void ActivityScene::setPhyWorld(PhysicsWorld* world) {
    physicsWorld = world;
    Size visible = Context::getCurrent().getDirector().getVisibleSize();
    auto* edgeNode = Node::create();
    edgeNode->setName("edgeNode");
    edgeNode->setPosition(visible.width / 2, visible.height / 2);
    edgeNode->setPhysicsBody(PhysicsBody::createEdgeBox(visible, PhysicsMaterial(0.1f, 0.5f, 0.5f), 3));
    addChild(edgeNode);
}

void ActivityScene::LoadButton() {
    nextBtn = addButton(this, "next.png", "nextBtn", cfg.nextPos, cfg.nextScale);
    homeBtn = addButton(this, "home.png", "homeBtn", cfg.homePos, 1);
    if (cfg.extraButton) cameraBtn = addButton(this, cfg.extraButton, "cameraBtn", cfg.extraButtonPos, 1);
    addSoundButton(cfg.soundPos, this);

    handHint = Sprite::create("hand-XS.png");
    handHint->setName("handHint");
    handHint->setPosition(cfg.handPos);
    addChild(handHint, 1);
    shakeNode(handHint, 2, -5, 0.2f);
    handHint->setVisible(false);

    bigBurst = addEmitter(this, "particles/explosion11.plist", "bigBurst", kCanvasCentre, 5);
    tinySpark = addEmitter(this, cfg.sparkFile, "tinySpark", kCanvasCentre, 6);
    if (cfg.hasDressBurst) dressBurst = addEmitter(this, "particles/dressExp.plist", "dressBurst", kDressBurstPos, 6);
}

// --- entering ---

void ActivityScene::onEnter() {
    if (cfg.buttonsOnEnter) LoadButton();
    showEntryPromotions();
    // The exit dialog opens the gate while it sets itself up; the activity never does.
    addExitLayer();
    Layer::onEnter();
}

void ActivityScene::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    if (cfg.startSound) playEffect(cfg.startSound, false);
    onIntroStart();
    runIntro();
    if (cfg.idleLoop) runIdleLoop();
    coach->restart();
}

void ActivityScene::runIntro() {
    switch (cfg.intro) {
    case ActivityConfig::Intro::Hooks:
        runHooks(cfg.introLead);
        break;
    case ActivityConfig::Intro::PulseSelector:
        nodeops::after(this, cfg.introLead, [this] {
            scaleUpDown(findChild(sceneNode, "select1"), 0.3f, 1.1f, 1.0f);
            machine.offer(steps::Set::Tool, 0);
        });
        break;
    }
}

void ActivityScene::runHooks(float lead) {
    runAction(Sequence::create({DelayTime::create(lead), CallFunc::create([this] { hookA(); }),
                                DelayTime::create(kHookGap), CallFunc::create([this] { hookB(); })}));
}

// Once the first step has begun the hooks leave the room alone: bringing the counter or
// the bubbles in again, or offering step 0 once more, would restart a meal or a bath that
// is under way.
void ActivityScene::hookA() {
    if (!machine.begun(0)) sceneTimeline->play(cfg.hookA, false);
}

void ActivityScene::hookB() {
    if (machine.begun(0)) return;
    sceneTimeline->play(cfg.hookB, true);
    if (cfg.hookBOpensStep0) machine.offer(steps::Set::Tool, 0);
}

// The banner-closed hook runs the intro's hooks again: a child who was quick to close the
// banner gets the room brought in and the first step offered, unless it has begun.
void ActivityScene::onBannerClosed() {
    // The child has just closed it and sees the room now: the coach's stillness counts
    // from here, not from a step offered beneath the banner.
    coach->restart();
    if (!cfg.bannerClosedIntro) return;
    playEffect(kStartBanner, false);
    runHooks(kBannerLead);
}

void ActivityScene::runIdleLoop() {
    runAction(RepeatForever::create(Sequence::create({
        DelayTime::create(kIdleLead), CallFunc::create([this] { idleAction1(); }),
        DelayTime::create(kIdleBreath), CallFunc::create([this] { idleAction2(); }),
        DelayTime::create(kIdleRest),
    })));
}

void ActivityScene::idleAction1() {
    if (girlTimeline) girlTimeline->play("breathing", false);
    if (dogTimeline) dogTimeline->play("ani1", true);
}

void ActivityScene::idleAction2() {
    if (girlTimeline) girlTimeline->play("ani1", false);
}

// --- touches ---

bool ActivityScene::onTouchBegan(Touch* touch, Event*) {
    // Whatever the touch does, the child is here: the hand goes.
    coach->touched();
    if (!isSceneTouchEnable()) return false;
    Vec2 p = touchPoint(touch);
    if (promoOpen) return false;
    auto spark = [&] {
        tinySpark->setPosition(p);
        tinySpark->resetSystem();
    };
    if (cfg.sparkFirst) spark();
    // One touch presses one button at most, the first of more-apps, home and next that it
    // hits (their pictures may touch), and nothing of the activity beneath it.
    if (takesTouch(moreAppBtn, p)) {
        openMoreApps();
        if (!cfg.sparkFirst) spark();
        return true;
    }
    for (const auto& [button, exit] : {std::pair{homeBtn, &cfg.home}, std::pair{nextBtn, &cfg.next}}) {
        if (!takesTouch(button, p)) continue;
        leave(*exit);
        if (exit->endsTouch) return false;
        if (!cfg.sparkFirst) spark();
        return true;
    }
    if (!cfg.sparkFirst) spark();
    touchAnswered = false;
    const bool claim = activityTouchBegan(p, touch);
    // A touch that did nothing else, on a puppy or the girl: they answer.
    if (!touchAnswered) reactions.touched(touch->getLocation(), *this);
    // A finger that picked something while another (a palm that holds nothing) held the
    // listener takes the listener over: its moves must reach the item it carries.
    if (machine.holds(touch)) touchListener->yieldHeldTouch();
    return claim;
}

bool ActivityScene::activityTouchBegan(Vec2 p, Touch* touch) {
    touchAnswered = machine.touchBegan(p, touch);
    return true;
}

void ActivityScene::activityTouchMoved(Vec2 p, Touch* touch) { machine.touchMoved(p, touch); }

void ActivityScene::activityTouchEnded(Vec2, Touch* touch) { machine.touchEnded(touch); }

void ActivityScene::onTouchMoved(Touch* touch, Event*) {
    Vec2 p = touchPoint(touch);
    tinySpark->setPosition(p);
    activityTouchMoved(p, touch);
}

void ActivityScene::onTouchEnded(Touch* touch, Event*) {
    coach->touched();
    tinySpark->stopSystem();
    activityTouchEnded(touchPoint(touch), touch);
}

void ActivityScene::onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }

void ActivityScene::onAcceleration(Acceleration*, Event*) {}

void ActivityScene::leave(const ActivityExit& exit) {
    coach->stop();
    if (exit.closesGate) disableSceneTouch();
    if (exit.stopsActions) stopAllActions();
    stopAllEffect();
    playEffect(MusicKeys::kSelectionSound, false);
    if (exit.handPointer >= 0) Context::getCurrent().getUserDefault().setIntegerForKey(keys::kHandPointerPosition, exit.handPointer);
    // Before the next scene is made: its own listeners must survive.
    removeAllListeners();
    Scene* target = exit.target ? exit.target() : rooms::scene(row.next);
    if (exit.throughInterScene)
        runWithInterScene(target);
    else
        runScene(target);
}

Layer* ActivityScene::openLevelUp() {
    LevelUp* popup = LevelUp::createLevelUp(nullptr, this, row.levelComplete);
    addChild(popup, 20);
    popup->showLevel();
    nextBtn->setScale(0);
    homeBtn->setScale(0);
    hideSoundBtn();
    return popup;
}

// --- what the step machine asks of the room ---

void ActivityScene::sound(const char* file, bool looped) { playEffect(file, looped); }
void ActivityScene::stopSounds() { stopAllEffect(); }
void ActivityScene::openGate() { enableSceneTouch(); }
void ActivityScene::closeGate() { disableSceneTouch(); }
void ActivityScene::moveHint(Vec2 at) { handHint->setPosition(at); }
void ActivityScene::showHint(bool shown) { handHint->setVisible(shown); }
void ActivityScene::burst() { bigBurst->resetSystem(); }
void ActivityScene::stopSpark() { tinySpark->stopSystem(); }
void ActivityScene::pulse(Node* node) { scaleUpDown(node, 0.3f, 1.1f, 1.0f); }

void ActivityScene::finished() {
    playEffect("sounds/star-particles-2.mp3", false);
    playEffect("sounds/congratulation.mp3", false);
    levelUp = openLevelUp();
}

void ActivityScene::stepsChanged() {
    if (coach) coach->restart();
}

// --- what the coach asks of the room ---

std::optional<CoachWay> ActivityScene::wayOn() {
    for (const steps::StepMachine::Waiting& w : machine.waiting()) {
        const steps::Step& step = *w.step;
        CoachWay way{.step = step.touched, .from = w.touch, .prompt = step.prompt};
        if (w.target) {
            way.to = w.target;
            way.target = step.target;
            way.rubs = step.kind == steps::Kind::Rub;
        }
        return way;
    }
    return std::nullopt;
}

// Not under a banner, the more-apps screen, the popup or the exit dialog (which shuts the
// gate), and not while a finger carries something.
bool ActivityScene::coachMayShow() {
    // The exit dialog is asked about itself: a drag it ended lets the touch gate open again
    // when the thing has slid home, with the dialog still up.
    return !promoOpen && !levelUp && isSceneTouchEnable() &&
           !Context::getCurrent().getUserDefault().getBoolForKey(keys::kExitVisible, false) && machine.gripFree() && isRunning();
}

void ActivityScene::sayPrompt(const char* clip) { playEffect(clip, false); }

Node* ActivityScene::roomHint() { return handHint; }
