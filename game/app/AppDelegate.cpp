#include "game/app/AppDelegate.h"

#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/app/Splash.h"
#include "game/parents/PlayClock.h"
#include "game/promotion/Promotion.h"
#include "game/services/SettingsKeys.h"

using namespace tw;

namespace {
std::unique_ptr<AppDelegate> g_app;
// Written by the art pipeline beside the sounds: the voice clips and their lengths.
constexpr const char* kVoiceList = "sounds/voices.json";
} // namespace

void nativeInit() {
    tw::log("main: native library loaded, creating the application");
    g_app.reset();  // the previous object goes first, so only one ever exists
    g_app = std::make_unique<AppDelegate>();
}

AppDelegate* currentApp() { return g_app.get(); }

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() = default;

void AppDelegate::initGLContextAttrs() {
    GLContextAttrs attrs;
    attrs.redBits = attrs.greenBits = attrs.blueBits = attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    GLView::setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    auto* director = Director::getInstance();
    if (!director->getOpenGLView()) director->setOpenGLView(GLView::create("thisGame"));
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 30);
    director->getOpenGLView()->setDesignResolutionSize(960, 640, ResolutionPolicy::EXACT_FIT);
    auto* files = FileUtils::getInstance();
    for (const char* path : {"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"}) files->addSearchPath(path);
    // Which clips are voices, so the music ducks under them.
    AudioEngine::getInstance()->loadVoices(kVoiceList);

    // Play time counts from here; every scene shown learns how much is left.
    PlayClock::instance().attach();
    Scene* splash = Splash::createScene();
    auto* store = UserDefault::getInstance();
    for (const char* key : {keys::kBannerDone, keys::kMoreAppsDone, keys::kDDone, keys::kExitVisible}) store->setBoolForKey(key, false);
    // Only now: the feed answers write some of the keys just reset.
    Promotion::instance()->callforMoreApps();
    Promotion::instance()->callForLinks();
    director->runWithScene(splash);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    // Only the frame loop stops: every game clock is frame time, so all of it pauses.
    Director::getInstance()->stopAnimation();
}

void AppDelegate::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
}
