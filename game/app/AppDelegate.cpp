#include "game/app/AppDelegate.h"

#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Context.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/app/Splash.h"
#include "game/parents/PlayClock.h"
#include "game/promotion/Promotion.h"
#include "game/services/GameServices.h"
#include "game/services/SettingsKeys.h"

using namespace tw;

namespace {
// Written by the art pipeline beside the sounds: the voice clips and their lengths.
constexpr const char* kVoiceList = "sounds/voices.json";
} // namespace

void nativeInit() {
    tw::log("main: native library loaded, creating the application");
    GameServices::getCurrent().setApp(std::make_unique<AppDelegate>());
}

AppDelegate* currentApp() { return GameServices::getCurrent().getApp(); }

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
    auto* director = &Context::getCurrent().getDirector();
    if (!director->getOpenGLView()) director->setOpenGLView(GLView::create("thisGame"));
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 30);
    director->getOpenGLView()->setDesignResolutionSize(960, 640, ResolutionPolicy::EXACT_FIT);
    auto* files = &Context::getCurrent().getFileUtils();
    for (const char* path : {"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"}) files->addSearchPath(path);
    // Which clips are voices, so the music ducks under them.
    Context::getCurrent().getAudioEngine().loadVoices(kVoiceList);

    // Play time counts from here; every scene shown learns how much is left.
    GameServices::getCurrent().getPlayClock().attach();
    Scene* splash = Splash::createScene();
    auto* store = &Context::getCurrent().getUserDefault();
    for (const char* key : {keys::kBannerDone, keys::kMoreAppsDone, keys::kDDone, keys::kExitVisible}) store->setBoolForKey(key, false);
    // Only now: the feed answers write some of the keys just reset.
    GameServices::getCurrent().getPromotion().callforMoreApps();
    GameServices::getCurrent().getPromotion().callForLinks();
    director->runWithScene(splash);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    // Only the frame loop stops: every game clock is frame time, so all of it pauses.
    Context::getCurrent().getDirector().stopAnimation();
}

void AppDelegate::applicationWillEnterForeground() {
    Context::getCurrent().getDirector().startAnimation();
}
