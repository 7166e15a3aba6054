#pragma once
#include <string>

// Command line of the desktop binary (see the README).
struct Options {
    bool headless = false;
    bool render = false;
    bool renderEveryFrame = false;  // headless: rasterise every frame, not only the captured ones
    bool strictAssets = false;
    bool verbose = false;
    bool asPage = false;       // --as-page: play as the browser build does (game/services/Platform.h)
    std::string scriptPath, tracePath, dataDir, assetsDir;
    std::string promoBase, privacyHost;
    std::string picturesDir;   // where the photo copies go (a "Tail Waggers" folder inside)
    std::string recordPath;
    std::string parentalGate;        // --parental-gate on|off; empty: as deploy.json says          // --record: write the session's input as a script
    bool showHelp = false, showVersion = false;
    double maxSeconds = 0;
};

bool parseOptions(int argc, char** argv, Options& out, std::string& error);
// The options line of --help.
const char* usageText();
// The options that shape what a session does, as command-line words (for a recording's
// header): deployment overrides and strictness, not paths of this machine's files.
std::string sessionShapingOptions(const Options& opt);
// Hands the deployment overrides (promotion server, privacy host) to the engine.
void applyDeployment(const Options& opt);
