/*
 * Shows the loading animation for a fixed time and then hands over to the main menu. init empties
 * the texture cache and resets the stored promotion state, then showLoading builds the nodes and
 * calls makeLoad, whose timed sequence ends by replacing the scene. The wait is a plain delay: it
 * does not depend on any loading being finished.
 */
#include "game/app/Splash.h"

#include "engine/actions/Action.h"
#include "engine/base/Context.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/TextureCache.h"
#include "engine/storage/UserDefault.h"
#include "engine/timeline/SceneReader.h"
#include "engine/timeline/Timeline.h"
#include "game/app/SceneFactory.h"
#include "game/services/SettingsKeys.h"
#include "game/services/TapSparkle.h"

using namespace tw;

Scene* Splash::createScene() {
    Scene* scene = Scene::create();
    scene->addChild(Splash::create());
    return scene;
}

Splash* Splash::create() { return createAndInit<Splash>(); }

Splash::~Splash() = default;

bool Splash::init() {
    if (!Layer::init()) return false;
    Context::getCurrent().getTextureCache().removeAllTextures();
    auto* store = &Context::getCurrent().getUserDefault();
    // Promotion state must not survive from the previous run.
    for (const char* key : keys::kStartTexts) store->setStringForKey(key, "NULL");
    store->setBoolForKey(keys::kLoadingImages, true);
    for (const char* key : keys::kStartFlags) store->setBoolForKey(key, false);
    showLoading();
    return true;
}

void Splash::showLoading() {
    disableSceneTouch();
    loadingNode = SceneReader::createNode("promotion/loadingSc.csb");
    loadingNode->setName("loadingNode");
    loadingTimeline = SceneReader::createTimeline("promotion/loadingSc.csb");
    // The timeline is attached here but started by makeLoad, whose callbacks use loadingTimeline
    // and so need it set first.
    loadingNode->runAction(loadingTimeline);
    addChild(loadingNode, 20);
    // The gate is shut and nothing here acts, but a finger on the puppy still gets a sparkle;
    // the splash stays silent until the menu starts the music.
    auto* sparkle = TapSparkle::create("splash", TapSparkle::Sound::quiet);
    // One layer above the loading node's 20, so sparkles are drawn over the puppy.
    addChild(sparkle, 21);
    sparkle->answerTouches([](Vec2) { return true; });
    makeLoad();
}

void Splash::makeLoad() {
    // 3.0 s of the looping animation plus 0.5 s of "Empty" make the 3.5 s.
    runAction(Sequence::create({
        CallFunc::create([this] { loadingTimeline->play("loadingAni", true); }),
        DelayTime::create(3.0f),
        CallFunc::create([this] { loadingTimeline->play("Empty", false); }),
        DelayTime::create(0.5f),
        CallFunc::create([this] {
            enableSceneTouch();
            // Cleared before scenes::mainMenu() builds the next scene; the other way round,
            // listeners the menu registers while being built would be removed as well.
            Context::getCurrent().getDirector().getEventDispatcher()->removeAllEventListeners();
            runScene(scenes::mainMenu());
        }),
    }));
}
