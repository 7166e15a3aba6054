#include "game/app/Launch.h"

#include <fstream>
#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/base/AssetCheck.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/Trace.h"
#include "engine/platform/Application.h"
#include "engine/platform/Backend.h"
#include "engine/platform/HostBridge.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/TextureCache.h"
#include "engine/storage/UserDefault.h"
#include "game/app/AppDelegate.h"
#include "game/app/Options.h"
#include "game/services/GameServices.h"

using namespace tw;

Launch::Launch() { engine_.setAppServices(std::make_unique<GameServices>(engine_)); }

bool Launch::openTrace(const Options& opt) {
    // The game's diagnostic lines ("is touch :: 1" and the like) are for the trace; the
    // terminal shows them only when asked.
    setLogToStderr(opt.verbose);
    setLogSink([&trace = engine_.getTrace()](const std::string& line) { trace.emit("log", {{"text", line}}); });
    if (!opt.tracePath.empty() && !engine_.getTrace().open(opt.tracePath)) return false;
    engine_.getTrace().setKeepInMemory(false);
    assets::setStrict(opt.strictAssets);
    return true;
}

Launch::ScriptRead Launch::readScript(const Options& opt, std::vector<ScriptCommand>& script, std::string& error) {
    if (opt.scriptPath.empty()) return ScriptRead::Ok;
    std::ifstream in(opt.scriptPath, std::ios::binary);
    if (!in) {
        error = "cannot read script " + opt.scriptPath;
        return ScriptRead::Unreadable;
    }
    // Read no more than a script may hold (a pipe works too): one byte past the cap says
    // it is too long.
    std::string text;
    char chunk[64 * 1024];
    while (text.size() <= kMaxScriptBytes && in.read(chunk, sizeof chunk).gcount() > 0)
        text.append(chunk, static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxScriptBytes) {
        error = "script " + opt.scriptPath + " is longer than " + std::to_string(kMaxScriptBytes >> 20) + " MiB";
        return ScriptRead::Refused;
    }
    try {
        script = parseScript(text, opt.maxSeconds);
    } catch (const ScriptError& e) {
        error = e.what();
        return ScriptRead::Refused;
    }
    return ScriptRead::Ok;
}

bool Launch::openData(const Options& opt, std::string& error) {
    FileUtils& files = engine_.getFileUtils();
    files.setDefaultResourceRootPath(opt.assetsDir);
    files.setWritablePath(opt.dataDir);
    engine_.getUserDefault().open(files.getWritablePath() + "settings.json");
    if (!applySettings(opt, error)) return false;
    engine_.getHostBridge().setHost(std::make_shared<DesktopHost>());
    return true;
}

void Launch::makeApp() {
    nativeInit();
    currentApp()->initGLContextAttrs();
}

void Launch::drawWith(Backend& backend, bool everyFrame) {
    engine_.getDirector().setRenderer(backend.renderer());
    // Headless, only the frames something captures need pixels; the rest would cost the
    // rasteriser nearly all of a session's time.
    engine_.getDirector().setDrawEveryFrame(everyFrame);
}

void Launch::enterBackground() {
    currentApp()->applicationDidEnterBackground();
    engine_.getAudioEngine().pauseAll();
}

void Launch::enterForeground() {
    engine_.getAudioEngine().resumeAll();
    currentApp()->applicationWillEnterForeground();
}

bool Launch::screenshot(const std::string& path) {
    Director& d = engine_.getDirector();
    Renderer* r = d.getRenderer();
    if (!d.drawsEveryFrame()) {
        r->keepNextFrame();  // read back as it is drawn: no second drawing to save it
        d.drawCurrentFrame();
    }
    return r->saveScreenshot(path);
}

void Launch::end(Backend* backend, int status) {
    engine_.getDirector().reset();
    engine_.getTextureCache().removeAllTextures();
    engine_.getReleasePool().drain();
    if (backend) backend->shutdown();
    Application::terminateProcess(status);
}
