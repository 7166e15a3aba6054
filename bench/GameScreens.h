#pragma once
// The game's screens as the benchmarks run them: headless (no drawing), on the real
// assets, past their intro, overlays and banners, as a child sees them when idle.
// A new screen is one more row of kScreens.
#include "engine/base/Context.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/input/InputRouter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/session/ScriptSession.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/app/SceneFactory.h"
#include "game/services/SettingsKeys.h"

namespace benchscreens {

struct Screen {
    const char* name;
    tw::Scene* (*make)();
};

inline constexpr Screen kScreens[] = {
    {"MainMenu", scenes::mainMenu},   {"Selection", scenes::selection}, {"Spa", scenes::spa},
    {"Eating", scenes::eating},       {"Treatment", scenes::treatment}, {"DressUp", scenes::dressUp},
};

// Runs `make`'s scene as the first scene and lets ten seconds of it pass.
inline void openIdle(tw::Scene* (*make)()) {
    using namespace tw;
    setLogToStderr(false);
    Context::getCurrent().getTrace().setKeepInMemory(false);
    auto* files = &Context::getCurrent().getFileUtils();
    files->setDefaultResourceRootPath(TW_SOURCE_ASSETS);
    files->setSearchPaths({"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"});
    Context::getCurrent().getUserDefault().open("");
    Context::getCurrent().getUserDefault().setBoolForKey(keys::kCookiesShow, true);
    auto* d = &Context::getCurrent().getDirector();
    d->reset();
    d->setRenderer(nullptr);
    d->runWithScene(make());
    for (int i = 0; i < 300; ++i) d->mainLoop(1.0f / 30);
}

// The node at `path` in the running scene (ScriptSession::findNode), or null.
inline tw::Node* findNode(const std::string& path) {
    return tw::ScriptSession::findNode(tw::Context::getCurrent().getDirector().getRunningScene(), path);
}

// Closes the big banner with a tap on its cross, as a child does: while it shows, the
// banner takes every touch meant for the screen under it.
inline bool closeBanner() {
    using namespace tw;
    Node* cross = findNode("cross");
    if (!cross) return false;
    const Vec2 at = ScriptSession::nodeCentre(cross);
    Context::getCurrent().getInputRouter().touchDown(1, at);
    Context::getCurrent().getInputRouter().touchUp(1, at);
    Context::getCurrent().getDirector().mainLoop(1.0f / 30);
    return true;
}

} // namespace benchscreens
