// The dressing room: one headless logic frame with the item panel open, and the frame of a
// photo taken with the camera on the offscreen renderer against a plain frame.
//
//   LP_NUM_THREADS=1 ./bench_dressup
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/GameScreens.h"
#include "bench/Offscreen.h"
#include "engine/base/Context.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/base/Worker.h"
#include "engine/input/InputRouter.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/session/ScriptSession.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/TextureCache.h"
#include "engine/storage/UserDefault.h"
#include "game/activities/dressup/GamePlaySceneDressUp.h"
#include "game/app/SceneFactory.h"

using namespace tw;

namespace {

void frame() { Context::getCurrent().getDirector().mainLoop(1.0f / 30); }

void tapNode(const std::string& path) {
    Vec2 p = ScriptSession::nodeCentre(benchscreens::findNode(path));
    Context::getCurrent().getInputRouter().touchDown(901, p);
    Context::getCurrent().getInputRouter().touchUp(901, p);
    frame();
}

// The room as a child finds it once the big banner is closed and the intro is over.
GamePlaySceneDressUp* enterRoom(const std::string& dataDir) {
    setLogToStderr(false);
    Context::getCurrent().getTrace().setKeepInMemory(false);
    auto* files = &Context::getCurrent().getFileUtils();
    files->setDefaultResourceRootPath(TW_SOURCE_ASSETS);
    files->setSearchPaths({"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"});
    files->setWritablePath(dataDir);
    Context::getCurrent().getUserDefault().open("");
    auto* d = &Context::getCurrent().getDirector();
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
    Context::getCurrent().getDirector().reset();
    Context::getCurrent().getDirector().setRenderer(nullptr);
    GamePlaySceneDressUp* room = enterRoom(dir);
    tapNode("mainGrid/btn1");
    if (!room || !room->itemGrid->isVisible()) state.SkipWithError("the panel did not open");
    for (auto _ : state) frame();
    Context::getCurrent().getDirector().reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DressUpFrameWithPanelOpen)->Unit(benchmark::kMicrosecond);

double msSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The photo's frame against a plain one, in one run, on the offscreen renderer drawing
// every frame as a window does. One iteration: the frame of the camera touch (the controls
// hidden, the frame drawn, read back and handed to the worker), timed; before it, untimed,
// the second the camera needs between photos, whose last frame is the plain frame timed
// for the comparison; after it, the worker's encoding and writing (worker_ms, waited for
// as a scripted session does) and the frame that brings the controls back.
void BM_DressUpPhotoFrame(benchmark::State& state) {
    const std::string dir = tempDir();
    SdlBackend backend;
    if (!benchscreens::startOffscreen(state, backend)) return;
    Context::getCurrent().getDirector().reset();
    Context::getCurrent().getDirector().setRenderer(backend.renderer());
    enterRoom(dir);
    const std::string photo = dir + dressup::kPhotoFile;
    std::vector<double> plain, shot, worker;
    for (auto _ : state) {
        for (int i = 0; i < 30; ++i) frame();
        auto start = std::chrono::steady_clock::now();
        frame();
        plain.push_back(msSince(start));
        std::filesystem::remove(photo);
        const Vec2 at = ScriptSession::nodeCentre(benchscreens::findNode("cameraBtn"));
        Context::getCurrent().getInputRouter().touchDown(901, at);
        Context::getCurrent().getInputRouter().touchUp(901, at);
        start = std::chrono::steady_clock::now();
        frame();
        shot.push_back(msSince(start));
        state.SetIterationTime(shot.back() / 1e3);
        start = std::chrono::steady_clock::now();
        waitForWorkAnswers(60);
        worker.push_back(msSince(start));
        frame();  // the controls' first frame back
        if (!std::filesystem::exists(photo)) state.SkipWithError("no photo written");
    }
    state.counters["plain_frame_ms"] = median(plain);
    state.counters["photo_frame_ms"] = median(shot);
    state.counters["photo_to_plain"] = median(plain) > 0 ? median(shot) / median(plain) : 0;
    state.counters["worker_ms"] = median(worker);
    if (std::filesystem::exists(photo)) state.counters["photo_KiB"] = double(std::filesystem::file_size(photo)) / 1024;
    Context::getCurrent().getDirector().reset();
    Context::getCurrent().getTextureCache().removeAllTextures();
    backend.shutdown();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DressUpPhotoFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

} // namespace
