// The browser page's entry: the desktop's set-up (game/app/Launch.h) on SDL's emscripten
// driver, with the browser's own main loop. The page (shell.html) mounts the data folder
// from IndexedDB before this runs and turns its address's parameters into the options
// (?script=demo.script&promo-base=URL ...).
//
// Play: each animation frame of the browser steps the game by the fixed frame of 1/30 s as
// often as real time asks (at most a few frames at once after a stall) and draws.
// A scripted session plays on the fixed clock as fast as it can, a slice of real time per
// animation frame, so the page stays alive and network answers come in between slices.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/base/AssetCheck.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Trace.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Node.h"
#include "engine/session/ScriptSession.h"
#include "game/app/AppDelegate.h"
#include "game/app/Launch.h"
#include "game/app/Options.h"
#include "game/parents/ParentsApply.h"
#include "game/services/Platform.h"
#include "web/Page.h"

using namespace tw;

namespace {

constexpr const char* kAssets = "/assets";
constexpr const char* kData = "/data";  // IndexedDB, mounted by the page
constexpr int kMostFramesAtOnce = 4;
constexpr double kScriptSliceMs = 12;

struct PageState {
    std::unique_ptr<Launch> launch;
    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<ScriptSession> session;
    double lastMs = 0, owedMs = 0;
    long gameFrames = 0, drawnFrames = 0;
    bool background = false;
    bool over = false;
};
PageState g;

void enterBackground() {
    g.launch->enterBackground();
    page::syncStorage();
}

void enterForeground() { g.launch->enterForeground(); }

// The session is over: the same ending as the desktop's, but the page stays (a page is
// not closed by its game; its last frame stays on the canvas).
void end(int status) {
    if (g.over) return;
    g.over = true;
    g.launch->getEngine().setTerminator([](int code) {
        emscripten_cancel_main_loop();
        page::reportDone(code);
    });
    // The backend stays up: its canvas keeps the last frame.
    g.launch->end(nullptr, status);
}

void playScript() {
    const double until = emscripten_get_now() + kScriptSliceMs;
    try {
        while (emscripten_get_now() < until) {
            ScriptSession::Step s = g.session->step();
            if (s == ScriptSession::Step::Done) return end(0);
            if (s == ScriptSession::Step::Waiting) break;  // answers come between slices
        }
    } catch (const ScriptError& e) {
        tw::log("%s", e.what());
        std::fprintf(stderr, "tailwaggers: %s\n", e.what());
        return end(2);
    } catch (const assets::AssetError& e) {
        tw::log("asset error: %s", e.what());
        return end(3);
    }
    g.gameFrames = long(g.session->sessionTime() * 30 + 0.5);
    page::reportFrames(g.gameFrames, g.drawnFrames);
}

void play() {
    auto ev = g.backend->pumpEvents();
    if (ev.focusLost && !g.background) {
        g.background = true;
        enterBackground();
    }
    if (ev.focusGained && g.background) {
        g.background = false;
        enterForeground();
    }
    Engine& engine = g.launch->getEngine();
    Director& director = engine.getDirector();
    const double frameMs = director.getAnimationInterval() * 1000.0;
    const double now = emscripten_get_now();
    // After a stall (a hidden tab, a slow device) the game does not race to catch up.
    g.owedMs = std::min(g.owedMs + (now - g.lastMs), frameMs * kMostFramesAtOnce);
    g.lastMs = now;
    int stepped = 0;
    while (g.owedMs >= frameMs - 0.5) {
        g.owedMs -= frameMs;
        ++g.gameFrames;
        ++stepped;
        engine.getTrace().setTime(double(g.gameFrames) * ScriptSession::kFrame);
        director.mainLoop(static_cast<float>(director.getAnimationInterval()));
    }
    if (stepped > 0) ++g.drawnFrames;
    page::reportFrames(g.gameFrames, g.drawnFrames);
    if (director.isEndRequested()) end(0);
}

void tick() {
    if (g.over) return;
    if (g.session) playScript();
    else play();
}

bool saveScreenshot(const std::string& path) {
    ++g.drawnFrames;
    return g.launch->screenshot(path);
}

Vec2 g_found;

// Ends the page before its game began: the status goes to the page's tests.
int refuse(const std::string& why, int status) {
    std::fprintf(stderr, "tailwaggers: %s\n", why.c_str());
    page::reportDone(status);
    return status;
}

} // namespace

// For the page's tests, which touch the canvas where a node is: finds the node a script
// path names (as tap-node does); its centre in design points is then tw_found_x/_y.
extern "C" EMSCRIPTEN_KEEPALIVE int tw_find_node(const char* path) {
    Node* n = ScriptSession::findNode(g.launch->getEngine().getDirector().getRunningScene(), path);
    if (!n) return 0;
    g_found = ScriptSession::nodeCentre(n);
    return 1;
}
extern "C" EMSCRIPTEN_KEEPALIVE double tw_found_x() { return g_found.x; }
extern "C" EMSCRIPTEN_KEEPALIVE double tw_found_y() { return g_found.y; }

int main(int argc, char** argv) {
    Options opt;
    std::string err;
    if (!parseOptions(argc, argv, opt, err)) return refuse(err, 2);
    g.launch = std::make_unique<Launch>();
    Launch& launch = *g.launch;
    Engine& engine = launch.getEngine();
    launch.openTrace(opt);

    std::vector<ScriptCommand> script;
    if (launch.readScript(opt, script, err) != Launch::ScriptRead::Ok) return refuse(err, 2);

    platform::set(platform::Kind::Page);
    platform::setPhotoOffer([](const std::string& path) { page::offerFile(path); });
    // The assets and the data folder are the page's own; the parents' corner keeps its file
    // with the game's data: the page has no home folder of its own that outlives a visit.
    Options pageOpt = opt;
    pageOpt.assetsDir = kAssets;
    pageOpt.dataDir = kData;
    if (pageOpt.parentsFile.empty()) pageOpt.parentsFile = std::string(kData) + "/parents.json";
    if (!launch.openData(pageOpt, err)) return refuse(err, 2);

    launch.makeApp();
    g.backend = std::make_unique<SdlBackend>();
    Backend::Config cfg;
    if (!g.backend->init(engine, cfg)) return refuse("no WebGL canvas", 4);
    engine.getUrlOpener().setLauncher(page::openInNewTab);
    // A scripted session draws only what it captures, as one headless does.
    launch.drawWith(*g.backend, opt.scriptPath.empty());
    // Keeping the last picture costs a read-back of every frame, which stalls a browser's
    // GPU pipeline; the page redraws each frame whole and lets the browser composite it.
    if (auto* sdl = dynamic_cast<SdlRenderer*>(g.backend->renderer())) sdl->setKeepCanvas(false);
    // A child hears the praise in a new order each visit; a scripted session replays.
    if (opt.scriptPath.empty()) engine.getRandom().seedFromSystem();
    engine.getDirector().setOpenGLView(GLView::create("Tail Waggers"));
    // The parents' settings apply now and whenever the corner changes one. The page is a
    // real screen: photo copies go to its album unless a parent says otherwise.
    parents::Platform pagePlatform;
    pagePlatform.window = true;
    parents::applyAll(pagePlatform);

    try {
        currentApp()->applicationDidFinishLaunching();
    } catch (const assets::AssetError& e) {
        tw::log("asset error: %s", e.what());
        end(3);
        return 0;
    }
    if (!opt.scriptPath.empty()) {
        ScriptSession::Hooks hooks;
        hooks.enterBackground = enterBackground;
        hooks.enterForeground = enterForeground;
        hooks.screenshot = saveScreenshot;
        g.session = std::make_unique<ScriptSession>(engine, std::move(script), hooks, opt.maxSeconds);
    }
    g.lastMs = emscripten_get_now();
    // The browser's animation frames; main returns and the page lives on.
    emscripten_set_main_loop(tick, 0, 0);
    return 0;
}
