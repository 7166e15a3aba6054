// The dressing room: one headless logic frame with the item panel open, and a photo taken
// with the camera on the offscreen renderer (the frame drawn, read back and written as PNG).
//
//   LP_NUM_THREADS=1 ./bench_dressup
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/input/InputRouter.h"
#include "engine/platform/ScriptSession.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/TextureCache.h"
#include "engine/storage/UserDefault.h"
#include "game/activities/dressup/GamePlaySceneDressUp.h"
#include "game/app/SceneFactory.h"

using namespace tw;

namespace {

void frame() { Director::getInstance()->mainLoop(1.0f / 30); }

void tapNode(const std::string& path) {
    Vec2 p = ScriptSession::nodeCentre(ScriptSession::findNode(path));
    InputRouter::instance().touchDown(901, p);
    InputRouter::instance().touchUp(901, p);
    frame();
}

// The room as a child finds it once the big banner is closed and the intro is over.
GamePlaySceneDressUp* enterRoom(const std::string& dataDir) {
    setLogToStderr(false);
    Trace::instance().setKeepInMemory(false);
    auto* files = FileUtils::getInstance();
    files->setDefaultResourceRootPath(TW_SOURCE_ASSETS);
    files->setSearchPaths({"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"});
    files->setWritablePath(dataDir);
    UserDefault::getInstance()->open("");
    auto* d = Director::getInstance();
    d->runWithScene(scenes::dressUp());
    // The loading overlay takes every touch for its first 2.2 s; then the cross closes the banner.
    for (int i = 0; i < 70; ++i) frame();
    tapNode("cross");
    for (int i = 0; i < 150; ++i) frame();
    return dynamic_cast<GamePlaySceneDressUp*>(d->getRunningScene()->getChildren().front());
}

std::string tempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tw-bench-XXXXXX").string();
    return std::string(mkdtemp(tmpl.data())) + "/";
}

void BM_DressUpFrameWithPanelOpen(benchmark::State& state) {
    const std::string dir = tempDir();
    Director::getInstance()->reset();
    Director::getInstance()->setRenderer(nullptr);
    GamePlaySceneDressUp* room = enterRoom(dir);
    tapNode("mainGrid/btn1");
    if (!room || !room->itemGrid->isVisible()) state.SkipWithError("the panel did not open");
    for (auto _ : state) frame();
    Director::getInstance()->reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DressUpFrameWithPanelOpen)->Unit(benchmark::kMicrosecond);

// One iteration: the camera touch and the frame after which the photo has been written.
void BM_DressUpCameraCapture(benchmark::State& state) {
    const std::string dir = tempDir();
    SdlBackend backend;
    Backend::Config cfg;
    cfg.window = false;
    if (!backend.init(cfg)) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    Director::getInstance()->reset();
    Director::getInstance()->setRenderer(backend.renderer());
    enterRoom(dir);
    for (auto _ : state) {
        tapNode("cameraBtn");
        state.PauseTiming();
        frame();  // the controls' first frame back
        state.ResumeTiming();
    }
    if (!std::filesystem::exists(dir + dressup::kPhotoFile)) state.SkipWithError("no photo written");
    Director::getInstance()->reset();
    TextureCache::getInstance()->removeAllTextures();
    backend.shutdown();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DressUpCameraCapture)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

} // namespace
