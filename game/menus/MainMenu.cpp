#include "game/menus/MainMenu.h"

#include <string>

#include "engine/actions/Action.h"
#include "engine/base/Context.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/OpenUrl.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/TextureCache.h"
#include "engine/storage/UserDefault.h"
#include "engine/timeline/SceneReader.h"
#include "engine/timeline/Timeline.h"
#include "engine/ui/Menu.h"
#include "game/app/SceneFactory.h"
#include "game/menus/pvAppsPolicy.h"
#include "game/promotion/GamePlay.h"
#include "game/promotion/Promotion.h"
#include "game/promotion/Root.h"
#include "game/promotion/exitMenu.h"
#include "game/parents/ParentSettings.h"
#include "game/services/DeploymentSettings.h"
#include "game/services/GameServices.h"
#include "game/services/NodeOps.h"
#include "game/services/ParentalGate.h"
#include "game/services/SettingsKeys.h"

using namespace tw;
using MusicKeys::kSelectionSound;
using nodeops::after;
using nodeops::every;

namespace {
constexpr float kPollInterval = 2.0f;

UserDefault* store() { return &Context::getCurrent().getUserDefault(); }

// A button answers only where the child can see it: it and every node above it are shown.
bool hit(const Node* node, Vec2 p) { return nodeops::takesTouch(node, p); }
} // namespace

tw::Scene* scenes::mainMenu() { return MainMenu::createScene(); }

Scene* MainMenu::createScene() {
    Scene* scene = Scene::create();
    scene->addChild(MainMenu::create());
    return scene;
}

MainMenu* MainMenu::create() { return createAndInit<MainMenu>(); }

MainMenu::~MainMenu() {
    // Kept alive by us from creation until it joined the tree.
    if (touchTrail) touchTrail->release();
}

bool MainMenu::init() {
    if (!Layer::init()) return false;
    Context::getCurrent().getTextureCache().removeAllTextures();

    // The launch clears "dDone", so the first menu of a run asks for the more-apps feed once.
    if (!store()->getBoolForKey(keys::kDDone, false)) {
        store()->setBoolForKey(keys::kDDone, true);
        GameServices::getCurrent().getPromotion().callforMoreApps();
    }
    // The banner ad is promotion too.
    if (GameServices::getCurrent().getParentSettings().promotionShown()) GameServices::getCurrent().getRoot().showAds(1);

    addAccelerometerListener();
    touchListener = addTouchListener(true);

    auto* black = Sprite::create("black.png");
    black->setName("black");
    black->setAnchorPoint(Vec2(0, 1));
    black->setPosition(0, 640);
    black->setScale(1);
    addChild(black, 20);

    privacyEnabled = false;
    moreFunEnabled = false;
    playEnabled = true;
    cookiesBgActive = false;
    if (store()->getBoolForKey(keys::kCookiesShow, false)) {
        privacyEnabled = moreFunEnabled = playEnabled = true;
    } else {
        // Privacy and more fun wait until the banner was dealt with; play never waits.
        cookiesBg = Sprite::create("privecypolicy/cookiesBg.png");
        cookiesBg->setName("cookiesBg");
        cookiesBg->setPosition(472, 41.45f);  // 9 points clear of its OK button
        addChild(cookiesBg, 2);
        cookiesOkBtn = Sprite::create("privecypolicy/okbtn.png");
        cookiesOkBtn->setName("cookiesOkBtn");
        cookiesOkBtn->setPosition(891.96f, 74.31f);
        addChild(cookiesOkBtn, 3);
        cookiesBgActive = cookiesOkActive = true;
    }
    isBusy = false;
    titleTapReady = false;
    store()->setBoolForKey(keys::kInternetOff, false);

    touchTrail = ParticleSystemQuad::create("particles/moveParticle.plist");
    touchTrail->setName("touchTrail");
    touchTrail->retain();

    mainNode = SceneReader::createNode("mainMenu.csb");
    mainNode->setName("mainNode");
    addChild(mainNode, 0);
    mainTimeline = SceneReader::runTimelinePaused(mainNode, "mainMenu.csb");

    menuBurst = findChild<ParticleSystemQuad>(mainNode, "playExp");
    privacyButton = findChild(mainNode, "privacybtn");

    playButton = findChild(mainNode, "playBtn");
    playTimeline = SceneReader::runTimelinePaused(playButton, "MainplayBtn.csb");
    playBurst = findChild<ParticleSystemQuad>(findChild(playButton, "play"), "playexp");
    if (playBurst) playBurst->stopSystem();

    moreFunButton = findChild(mainNode, "moreFun");
    moreFunTimeline = SceneReader::runTimelinePaused(moreFunButton, "MainmoreFun.csb");
    // Hidden, a button answers nothing (the hit test wants it on screen).
    if (!GameServices::getCurrent().getParentSettings().promotionShown()) moreFunButton->setVisible(false);

    for (int n = 1; n <= 4; ++n) {
        dogNodes[n - 1] = findChild(mainNode, "dog" + std::to_string(n));
        dogTimelines[n - 1] = SceneReader::createTimeline("mainDog" + std::to_string(n) + ".csb");
        dogNodes[n - 1]->runAction(dogTimelines[n - 1]);
        dogTimelines[n - 1]->play("ani1", true);
    }

    girlNode = findChild(mainNode, "girl");
    girlTimeline = SceneReader::runTimelinePaused(girlNode, "girl.csb");

    titleNode = findChild(mainNode, "title");
    titleTimeline = SceneReader::runTimelinePaused(titleNode, "Maintitle.csb");

    rateUsButton = findChild(mainNode, "rateusbtn");
    // Rating the game is a trip to the web: not with the network off.
    if (!GameServices::getCurrent().getParentSettings().network()) rateUsButton->setVisible(false);

    parentsButton = Sprite::create("misc/mainMenu/parents.png");
    parentsButton->setName("parentsButton");
    parentsButton->setPosition(kParentsX, kParentsY);
    addChild(parentsButton, 21);

    // Frame 0 of the popup shows nothing; "rateusShow" brings it in.
    rateUsNode = nodeops::centred(SceneReader::createNode("rateusland.csb"), "rateUsNode");
    addChild(rateUsNode, 2);
    rateUsTimeline = SceneReader::runTimelinePaused(rateUsNode, "rateusland.csb");
    rateYesButton = findChild(rateUsNode, "yes");
    rateNoButton = findChild(rateUsNode, "no");

    rateYesEnabled = false;
    rateNoEnabled = false;
    return true;
}

void MainMenu::onEnter() {
    playbackGroundMusic("bg.mp3");
    addSoundButton(488, 50, this);
    // The cookie banner lies over the sound button's place: taps there are the banner's
    // until it has been dealt with, and the button comes back with the other buttons.
    if (cookiesBgActive) hideSoundBtn();

    touchTrail->setPosition(480, 320);
    addChild(touchTrail, 6);
    touchTrail->stopSystem();
    if (menuBurst) menuBurst->stopSystem();

    exitLayer = exitMenu::createExitMenu(nullptr, this);
    exitLayer->setName("exitLayer");
    exitLayer->setGlobalZOrder(10);
    addChild(exitLayer, 30);

    Layer::onEnter();
}

void MainMenu::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();

    // The girl breathes and waves: one cycle every 7.5 s for as long as the menu is shown.
    runAction(RepeatForever::create(Sequence::create({
        DelayTime::create(1.0f),
        CallFunc::create([this] { girlTimeline->play("Breathing", false); }),
        DelayTime::create(3.5f),
        CallFunc::create([this] { girlTimeline->play("ani1", false); }),
        DelayTime::create(3.0f),
    })));

    isBusy = false;

    runAction(Sequence::create({
        DelayTime::create(0.5f),
        CallFunc::create([this] { playEffect("sounds/welcome.mp3", false); }),
        DelayTime::create(0.4f),
        CallFunc::create([this] {
            moreFunTimeline->play("inComing", false);
            titleTimeline->play("inComing", false);
            playTimeline->play("inComing", false);
            mainTimeline->play("BirdAni", true);
        }),
        DelayTime::create(2.0f),
        CallFunc::create([this] {
            playTimeline->play("ani", true);
            moreFunTimeline->play("ani", true);
            titleTimeline->play("ani", true);
            titleTapReady = true;
        }),
    }));
}

void MainMenu::openPrivacyNotice() {
    auto* notice = pvAppsPolicy::createpvAppsPolicy(nullptr, this);
    notice->setName("privacyNotice");
    addChild(notice, 3);
    notice->showpolicyBg();
}

void MainMenu::enableMenuButtons() {
    privacyEnabled = moreFunEnabled = playEnabled = true;
    showSoundBtn();
}

bool MainMenu::onTouchBegan(Touch* touch, Event*) {
    tw::log(" __ %d  __ e = %d", store()->getBoolForKey(keys::kTouchState, true) ? 1 : 0, isBusy ? 1 : 0);
    if (isBusy) return false;

    const Vec2 p = convertToNodeSpace(touch->getLocation());
    touchTrail->setPosition(p);
    touchTrail->resetSystem();

    // One touch acts on one button at most: the first of the tests below that it hits.
    // While the rate-us card is up it takes every touch and only its answers act.
    if (rateUsShown) {
        if (rateYesEnabled && hit(rateYesButton, p)) {
            Context::getCurrent().getUrlOpener().open(GameServices::getCurrent().getDeploymentSettings().gamePage());
            closeRateUs();
            rateYesEnabled = false;
        } else if (rateNoEnabled && hit(rateNoButton, p)) {
            closeRateUs();
            rateNoEnabled = false;
        }
        return true;
    }

    if (hit(parentsButton, p)) {
        playEffect(kSelectionSound, false);
        ParentalGate::show("parents", "", [this] { openParentsCorner(); });
        return true;
    }

    if (cookiesOkActive && hit(cookiesOkBtn, p)) {
        cookiesBg->setVisible(false);
        cookiesOkBtn->setVisible(false);
        store()->setBoolForKey(keys::kCookiesShow, true);
        // The banner is gone with its button: it answers nothing more.
        cookiesOkActive = cookiesBgActive = false;
        after(this, 1.0f, [this] { enableMenuButtons(); });
        return true;
    }

    // The banner itself leads to the full notice.
    if (cookiesBgActive && hit(cookiesBg, p)) {
        stopAllEffect();
        isBusy = true;
        disableSceneTouch();
        moreFunEnabled = playEnabled = false;
        cookiesBg->setVisible(false);
        cookiesOkBtn->setVisible(false);
        cookiesBgActive = cookiesOkActive = false;
        playEffect(kSelectionSound, false);
        store()->setBoolForKey(keys::kCookiesShow, true);
        openPrivacyNotice();
        privacyEnabled = false;
        privacyload();
        return true;
    }

    if (privacyEnabled && hit(privacyButton, p)) {
        stopAllEffect();
        isBusy = true;
        disableSceneTouch();
        moreFunEnabled = playEnabled = false;
        playEffect(kSelectionSound, false);
        store()->setBoolForKey(keys::kPrivacyLoad, false);
        openPrivacyNotice();
        privacyEnabled = false;
        privacyload();
        return true;
    }

    if (moreFunEnabled && hit(moreFunButton, p)) {
        stopAllEffect();
        playEffect(kSelectionSound, false);
        privacyEnabled = moreFunEnabled = playEnabled = false;
        store()->setBoolForKey(keys::kMoreAppClick, false);
        auto* moreApps = GamePlay::scene(1, 2);
        moreApps->setName("moreAppsLayer");
        addChild(moreApps, 31);
        morefunload();
        return true;
    }

    if (playEnabled && hit(playButton, p)) {
        stopAllEffect();
        playEffect(kSelectionSound, false);
        if (menuBurst) menuBurst->resetSystem();
        if (playBurst) playBurst->resetSystem();
        isBusy = true;
        playTimeline->play("outGoing", false);
        store()->setBoolForKey(keys::kFirstLoad, false);
        // From here on the menu takes no input: it is on its way out.
        Context::getCurrent().getDirector().getEventDispatcher()->removeAllEventListeners();
        stopAllActions();
        stopAllEffect();
        runAction(Sequence::create({
            DelayTime::create(1.5f),
            CallFunc::create([this] {
                playEffect(kSelectionSound, false);
                runScene(scenes::selection());
            }),
        }));
        return false;
    }

    if (hit(titleNode, p) && titleTapReady) {
        titleTapReady = false;
        playEffect("welcome.mp3", false);
        titleTimeline->play("touchani", false);
        after(titleNode, 2.0f, [this] { titleTapReady = true; });
        return true;
    }

    if (hit(rateUsButton, p)) {
        rateUsTimeline->play("rateusShow", false);
        rateUsShown = true;
        if (soundMenu) soundMenu->setEnabled(false);  // on the screen, but not the card's
        isBusy = true;
        after(this, 0.5f, [this] {
            rateNoEnabled = true;
            isBusy = false;
            rateYesEnabled = true;
        });
    }
    return true;
}

void MainMenu::openParentsCorner() {
    // As play does: the menu takes nothing more and leaves through the scene runner.
    isBusy = true;
    Context::getCurrent().getDirector().getEventDispatcher()->removeAllEventListeners();
    stopAllActions();
    stopAllEffect();
    runScene(scenes::parentsCorner());
}

void MainMenu::closeRateUs() {
    rateUsTimeline->play("rateusout", false);
    rateUsShown = false;
    if (soundMenu && soundMenu->isVisible()) soundMenu->setEnabled(true);
    isBusy = true;
    after(this, 0.5f, [this] { isBusy = false; });
}

void MainMenu::onTouchMoved(Touch* touch, Event*) { touchTrail->setPosition(convertToNodeSpace(touch->getLocation())); }

void MainMenu::onTouchEnded(Touch*, Event*) { touchTrail->stopSystem(); }

void MainMenu::onTouchCancelled(Touch*, Event*) { touchTrail->stopSystem(); }

void MainMenu::onAcceleration(Acceleration*, Event*) {}

void MainMenu::privacyload() { waitForFlag(keys::kPrivacyLoad); }

void MainMenu::morefunload() { waitForFlag(keys::kMoreAppClick); }

// Busy until the flag reads true: now, or at one of the polls every two seconds.
void MainMenu::waitForFlag(const char* key) {
    isBusy = true;
    auto done = [this, key] {
        if (!store()->getBoolForKey(key, false)) return false;
        isBusy = false;
        enableSceneTouch();
        enableMenuButtons();
        return true;
    };
    if (!done()) every(this, kPollInterval, done);
}
