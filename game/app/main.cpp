// The desktop entry: plays the host's part (loads the "native library", creates the
// application through the entry point, calls its callbacks), then either opens a
// window or plays a script headless. What it shares with the browser page's entry is in
// Launch.h.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "engine/base/AssetCheck.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Trace.h"
#include "engine/platform/Backend.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/session/ScriptSession.h"
#include "engine/session/SessionRecorder.h"
#include "engine/storage/FileUtils.h"
#include "game/app/AppDelegate.h"
#include "game/app/Launch.h"
#include "game/app/Options.h"
#include "game/parents/ParentsApply.h"
#include "game/promotion/exitMenu.h"
#include "game/services/Platform.h"

#if __has_include("engine/platform/sdl/SdlBackend.h")
#include "engine/platform/sdl/SdlBackend.h"
#define TW_HAVE_SDL 1
#endif

using namespace tw;

namespace {

// A desktop asks a window to go with SIGTERM (logout, a task manager) or the terminal with
// Ctrl-C: the game then ends as if its window were closed, settings and recording kept.
volatile std::sig_atomic_t g_stopRequested = 0;
void requestStop(int) { g_stopRequested = 1; }

// Exit status when a window was asked for and none could be opened (scripts/run then plays
// the headless demo).
constexpr int kNoWindow = 4;

int usage(const char* msg) {
    std::fprintf(stderr, "%s\n%s", msg, usageText());
    return 2;
}

constexpr const char* kWindowIcon = "icons/hicolor/64x64/apps/org.tailwaggers.TailWaggers.png";

std::unique_ptr<Backend> makeBackend(Context& ctx, bool window, const std::string& drawing) {
#ifdef TW_HAVE_SDL
    auto b = std::make_unique<SdlBackend>();
    Backend::Config cfg;
    cfg.window = window;
    if (drawing == "opengl") cfg.drawing = Backend::Config::Drawing::OpenGL;
    else if (drawing == "own") cfg.drawing = Backend::Config::Drawing::Own;
    cfg.iconPath = ctx.getFileUtils().fullPathForFilename(kWindowIcon);
    if (b->init(ctx, cfg)) return b;
#endif
    (void)ctx;
    (void)window;
    (void)drawing;
    return nullptr;
}

// The desktop's background also goes into a recording of the session.
void enterBackground(Launch& launch) {
    launch.getEngine().getSessionRecorder().background();
    launch.enterBackground();
}

void enterForeground(Launch& launch) {
    launch.getEngine().getSessionRecorder().foreground();
    launch.enterForeground();
}

// Real time: frames of 1/30 s paced by the wall clock, until the window closes. The game
// steps one fixed frame per loop and the session clock counts those frames, as a scripted
// run does, so a recording of this session replays headless at the same times.
void runWindow(Launch& launch, Backend& backend) {
    using clock = std::chrono::steady_clock;
    Engine& engine = launch.getEngine();
    Director& director = engine.getDirector();
    SessionRecorder& recorder = engine.getSessionRecorder();
    const auto frame = std::chrono::duration<double>(director.getAnimationInterval());
    auto next = clock::now();
    long frames = 0;
    bool background = false;
    while (!director.isEndRequested() && !g_stopRequested) {
        auto ev = backend.pumpEvents();
        // The close button asks, through the exit dialog; SIGTERM and Ctrl-C end it.
        if (ev.quit) exitMenu::askToQuit();
        if (ev.focusLost && !background) {
            background = true;
            enterBackground(launch);
        }
        if (ev.focusGained && background) {
            background = false;
            enterForeground(launch);
        }
        ++frames;
        engine.getTrace().setTime(double(frames) * ScriptSession::kFrame);
        director.mainLoop(static_cast<float>(director.getAnimationInterval()));
        recorder.flush();
        next += std::chrono::duration_cast<clock::duration>(frame);
        auto now = clock::now();
        if (next > now) {
            std::this_thread::sleep_for(next - now);
        } else {
            // Fell behind (a slow machine): do not try to catch up in a burst.
            recorder.fellBehind(long((now - next) / frame));
            next = now;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    Options opt;
    std::string err;
    if (!parseOptions(argc, argv, opt, err)) return usage(err.c_str());
    if (opt.showHelp) {
        std::printf("Tail Waggers %s: look after puppies (a game for children aged 2 to 6).\n%s", TW_VERSION,
                    usageText());
        return 0;
    }
    if (opt.showVersion) {
        std::printf("tailwaggers %s\n", TW_VERSION);
        return 0;
    }

    // A file-size limit (ulimit -f) must fail a write, not end the game: the photo that
    // does not fit is a failed photo, the settings keep their last whole file.
    std::signal(SIGXFSZ, SIG_IGN);

    Launch launch;
    Engine& engine = launch.getEngine();
    if (!launch.openTrace(opt)) return usage(("cannot write trace " + opt.tracePath).c_str());

    std::vector<ScriptCommand> script;
    switch (launch.readScript(opt, script, err)) {
    case Launch::ScriptRead::Ok: break;
    case Launch::ScriptRead::Unreadable: return usage(err.c_str());
    case Launch::ScriptRead::Refused: std::fprintf(stderr, "tailwaggers: %s\n", err.c_str()); return 2;
    }

    if (opt.asPage) platform::set(platform::Kind::Page);
    if (!launch.openData(opt, err)) return usage(err.c_str());
    launch.makeApp();

    bool window = !opt.headless && std::getenv("DISPLAY") != nullptr;
    std::unique_ptr<Backend> backend;
    if (window || opt.render) backend = makeBackend(engine, window, opt.drawing);
    if (window && !backend) {
        std::fprintf(stderr, "tailwaggers: no window could be opened on DISPLAY=%s\n", std::getenv("DISPLAY"));
        return kNoWindow;
    }
    if (!backend) {
        backend = std::make_unique<HeadlessBackend>();
        backend->init(engine, {});
    }
    launch.drawWith(*backend, window || opt.renderEveryFrame);
    // A child at the window hears the praise in a new order each launch and cannot learn
    // where the gate's right answer sits; a scripted session keeps the fixed start so that
    // it replays the same.
    if (window && opt.scriptPath.empty()) engine.getRandom().seedFromSystem();
    if (window) engine.getDirector().setOpenGLView(GLView::create("Tail Waggers"));
    // Every parents' setting applies now and again whenever the corner changes it. Photo
    // copies go to the user's pictures only from a real window; a headless session keeps
    // none unless it names a folder.
    parents::Platform platform;
    platform.window = window;
#ifdef TW_HAVE_SDL
    if (window)
        platform.setFullScreen = [sdl = static_cast<SdlBackend*>(backend.get())](bool on) { sdl->setFullscreen(on); };
#endif
    parents::applyAll(platform);

    if (!opt.recordPath.empty()) {
        const std::vector<std::string> header = {
            std::string("Tail Waggers ") + TW_VERSION + " session recording",
            "canvas 960 x 640 design points, origin bottom-left; frames of 1/30 s",
            "options: " + sessionShapingOptions(opt),
            "replay: tailwaggers --headless --script THIS-FILE --data-dir (a copy of the data folder as it was at the start)",
        };
        if (!engine.getSessionRecorder().start(opt.recordPath, header))
            return usage(("cannot write recording " + opt.recordPath).c_str());
    }

    int status = 0;
    // Launch and play run inside one handler: a strict-mode asset error from the first
    // scene is as much an asset error as one from the tenth.
    try {
        currentApp()->applicationDidFinishLaunching();
        if (!opt.scriptPath.empty()) {
            ScriptSession::Hooks hooks;
            hooks.enterBackground = [&launch] { enterBackground(launch); };
            hooks.enterForeground = [&launch] { enterForeground(launch); };
            if (window)
                hooks.pump = [&backend] {
                    if (backend->pumpEvents().quit) exitMenu::askToQuit();
                    return false;
                };
            hooks.closeWindow = [] { exitMenu::askToQuit(); };
            hooks.screenshot = [&launch](const std::string& path) { return launch.screenshot(path); };
            ScriptSession session(engine, std::move(script), hooks, opt.maxSeconds);
            session.run();
        } else if (window) {
            std::signal(SIGTERM, requestStop);
            std::signal(SIGINT, requestStop);
            runWindow(launch, *backend);
        } else {
            std::fprintf(stderr, "tailwaggers: no display; give --script FILE to play headless (see README)\n");
            status = 2;
        }
    } catch (const ScriptError& e) {
        std::fprintf(stderr, "tailwaggers: %s\n", e.what());
        tw::log("%s", e.what());
        status = 2;
    } catch (const assets::AssetError& e) {
        std::fprintf(stderr, "tailwaggers: asset error: %s\n", e.what());
        tw::log("asset error: %s", e.what());
        status = 3;
    }

    launch.end(backend.get(), status);
    return status;
}
