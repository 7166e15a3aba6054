#pragma once
#include <string>
#include <utility>
#include <vector>

#include "game/parents/ParentSettings.h"

// Command line of the desktop binary (see the README).
struct Options {
    bool headless = false;
    bool render = false;
    bool renderEveryFrame = false;  // headless: rasterise every frame, not only the captured ones
    bool strictAssets = false;
    bool verbose = false;
    bool asPage = false;
    std::string drawing;       // --drawing: auto (empty), opengl or own       // --as-page: play as the browser build does (game/services/Platform.h)
    std::string scriptPath, tracePath, dataDir, assetsDir;
    std::string promoBase, privacyHost;
    std::string picturesDir;   // where the photo copies go (a "Tail Waggers" folder inside)
    std::string recordPath;
    // The parents' settings given on the command line (--music off, --play-time-limit 10, ...).
    std::vector<std::pair<tw::ParentKey, std::string>> parents;
    std::string parentsFile;         // the user's parents.json; empty: $XDG_CONFIG_HOME/tailwaggers/
    std::string systemParentsFile;   // empty: /etc/tailwaggers/parents.json
    bool showHelp = false, showVersion = false;
    double maxSeconds = 0;
};

bool parseOptions(int argc, char** argv, Options& out, std::string& error);
// The options line of --help.
const char* usageText();
// The options that shape what a session does, as command-line words (for a recording's
// header): deployment overrides and strictness, not paths of this machine's files.
std::string sessionShapingOptions(const Options& opt);
// Reads the deployment file and the parents' files and puts the command line over them;
// false with `error` set when a command-line value is not one its setting takes.
bool applySettings(const Options& opt, std::string& error);
// Where the parents' files live unless the command line says otherwise.
std::string defaultUserParentsFile();
inline constexpr const char* kSystemParentsFile = "/etc/tailwaggers/parents.json";
