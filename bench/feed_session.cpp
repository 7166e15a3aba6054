// The main thread's frames in a session against the development promotion server's
// 10,000-name feed (tools/promo-server --answer many-names, about 800 KB): a first launch
// through the splash, the menu, the more-apps screen and the selection with its big
// banner, the settings saved at the end, and the next launch's read of them. Headless,
// without drawing: what is measured is the game's own work on the main thread.
//
// Frames are played back to back on the fixed clock; before each one the network's answers
// are waited for (as a scripted session does), so the feeds and pictures land at the same
// frames every run. Nothing waits for the settings writer: as in a window, its answer comes
// when it comes.
//
//   ./bench_feed_session
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/GameScreens.h"
#include "engine/app/Engine.h"
#include "engine/base/Context.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/input/InputRouter.h"
#include "engine/net/InFlight.h"
#include "engine/scene/Director.h"
#include "engine/session/ScriptSession.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/app/AppDelegate.h"
#include "game/services/DeploymentSettings.h"
#include "game/services/GameServices.h"
#include "tests/support/PromoServerProcess.h"

using namespace tw;
namespace fs = std::filesystem;

namespace {

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Frames {
    int played = 0;
    double longestCpuMs = 0, totalMs = 0;
    std::vector<std::pair<double, int>> longest;  // the longest frames and their numbers, longest first

    // One frame, timed, once every open transfer has its answer queued (2 s at most).
    void play() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        for (;;) {
            const network::InFlightCounts c = network::inFlightCounts();
            if (c.answered == c.inFlight || std::chrono::steady_clock::now() > until) break;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        const double cpu = threadCpuMs();
        const auto start = std::chrono::steady_clock::now();
        Context::getCurrent().getDirector().mainLoop(1.0f / 30);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++played;
        totalMs += ms;
        longest.emplace_back(ms, played);
        std::sort(longest.begin(), longest.end(), std::greater<>());
        if (longest.size() > 5) longest.pop_back();
        longestCpuMs = std::max(longestCpuMs, threadCpuMs() - cpu);
    }
    void play(double seconds) {
        for (long n = std::lround(seconds * 30); n > 0; --n) play();
    }
    bool tap(const std::string& path, Vec2 offset = {}) {
        Node* n = benchscreens::findNode(path);
        if (!n) return false;
        const Vec2 at = ScriptSession::nodeCentre(n) + offset;
        Context::getCurrent().getInputRouter().touchDown(901, at);
        Context::getCurrent().getInputRouter().touchUp(901, at);
        play();
        return true;
    }
};

// A run of the app from nothing, in an engine context of its own: no request of an
// earlier session answers into it. It is the current context while it lives.
struct AppRun {
    AppRun(const std::string& dataDir, const std::string& promoBase) {
        engine.setAppServices(std::make_unique<GameServices>(engine));
        engine.getTrace().setKeepInMemory(false);
        engine.getFileUtils().setDefaultResourceRootPath(TW_SOURCE_ASSETS);
        engine.getFileUtils().setWritablePath(dataDir);
        engine.getUserDefault().open(dataDir + "settings.json");
        GameServices::getCurrent().getDeploymentSettings().setPromoBase(promoBase);
    }
    tw::Engine engine;
};

// One iteration: a first launch against `answer`, played through the route, and the next
// launch's read of the settings. The label lists the five longest frames of the slowest
// session as frame:ms (frame 1 is the launch's first).
void BM_FeedSession(benchmark::State& state, const char* answer) {
    setLogToStderr(false);
    twtest::PromoServerProcess server(fs::path(TW_SOURCE_ASSETS).parent_path() / "tools/promo-server", answer);
    if (server.base().empty()) {
        state.SkipWithError("tools/promo-server did not start");
        return;
    }
    Frames slowest;
    double longestCpuMs = 0, meanMs = 0, settingsKiB = 0, launchReadMs = 0;
    for (auto _ : state) {
        std::string tmpl = (fs::temp_directory_path() / "tw-bench-XXXXXX").string();
        const std::string dir = std::string(mkdtemp(tmpl.data())) + "/";
        auto run = std::make_unique<AppRun>(dir, server.base());
        Frames f;
        nativeInit();
        currentApp()->applicationDidFinishLaunching();
        f.play(5.0);  // the splash, the feeds and their pictures
        bool found = f.tap("cookiesOkBtn", {0, 22});
        f.play(1.5);
        found = found && f.tap("moreFun");
        f.play(1.5);
        found = found && f.tap("moreAppsLayer/rootNode/crossbtn");
        f.play(2.5);
        found = found && f.tap("playBtn");
        f.play(4.5);
        found = found && f.tap("cross");
        f.play(2.0);
        if (!found) state.SkipWithError("a button of the route was not on screen");
        // The end of the game, then the next launch.
        Context::getCurrent().getUserDefault().flush();
        settingsKiB = std::max(settingsKiB, double(fs::file_size(dir + "settings.json")) / 1024);
        Context::getCurrent().getDirector().reset();
        const auto start = std::chrono::steady_clock::now();
        Context::getCurrent().getUserDefault().open(dir + "settings.json");
        launchReadMs = std::max(
            launchReadMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!Context::getCurrent().getUserDefault().hasKey("moregameName10")) state.SkipWithError("the feed was not taken");
        Context::getCurrent().getUserDefault().open("");
        run.reset();
        fs::remove_all(dir);
        if (slowest.longest.empty() || f.longest.front() > slowest.longest.front()) slowest = f;
        longestCpuMs = std::max(longestCpuMs, f.longestCpuMs);
        meanMs = std::max(meanMs, f.totalMs / std::max(1, f.played));
    }
    std::string label;
    for (auto [ms, at] : slowest.longest) label += std::to_string(at) + ":" + std::to_string(ms).substr(0, 4) + " ";
    state.SetLabel(label);
    state.counters["longest_frame_ms"] = slowest.longest.empty() ? 0 : slowest.longest.front().first;
    state.counters["longest_frame_cpu_ms"] = longestCpuMs;
    state.counters["mean_frame_ms"] = meanMs;
    state.counters["settings_KiB"] = settingsKiB;
    state.counters["launch_read_ms"] = launchReadMs;
}
// The 10,000-name feed, and the ordinary one for comparison.
BENCHMARK_CAPTURE(BM_FeedSession, many_names, "many-names")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_FeedSession, ok, "ok")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
