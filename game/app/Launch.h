#pragma once
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/session/Script.h"

namespace tw {
class Backend;
}
struct Options;

// What the desktop's entry (main.cpp) and the browser page's (web/main.cpp) share: the
// run's engine, with the game's services in it (GameServices), and the steps both take
// to start the game and to end it. Each entry adds what is its own: the desktop its
// window or headless backend, its signals and its recording; the page its storage, its
// links and its loop.
class Launch {
public:
    // Makes the engine and the game's services; they are the current context from here on.
    Launch();

    tw::Engine& getEngine() { return engine_; }

    // The game's diagnostic lines go to the trace, and to the terminal with --verbose; the
    // trace file is opened (false when it cannot be written); strict assets as asked.
    bool openTrace(const Options& opt);
    // The options' script, read up to kMaxScriptBytes and parsed (nothing without one).
    // Otherwise `error` says why: the file cannot be read, or it is too long or does not
    // parse (the game then stops with status 2).
    enum class ScriptRead { Ok, Unreadable, Refused };
    ScriptRead readScript(const Options& opt, std::vector<tw::ScriptCommand>& script, std::string& error);
    // The asset root, the data folder and its settings store, the deployment file and the
    // parents' settings, the host activity's stand-in; false with `error` when a
    // command-line value is not one its setting takes.
    bool openData(const Options& opt, std::string& error);
    // The application object, which asks for its surface attributes before any window.
    void makeApp();
    // Frames are drawn with `backend`'s renderer: every one (a window, a page), or only
    // those something looks at (headless).
    void drawWith(tw::Backend& backend, bool everyFrame);

    // Going to the background and coming back: the game stops or starts its frame loop
    // and the platform silences the app, as a phone does for an app no longer in front.
    void enterBackground();
    void enterForeground();
    // A script's screenshot: the screen as the last frame left it, as a PNG.
    bool screenshot(const std::string& path);

    // The end of the run: the scenes, the textures and the backend (if given) go, then the
    // settings are flushed, the trace gets its exit and the process ends with `status`
    // (Application::terminateProcess; a page's terminator keeps it alive).
    void end(tw::Backend* backend, int status);

private:
    tw::Engine engine_;
};
