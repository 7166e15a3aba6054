#pragma once
#include <string>

// Command line of the desktop binary (see the README).
struct Options {
    bool headless = false;
    bool render = false;
    bool renderEveryFrame = false;  // headless: rasterise every frame, not only the captured ones
    bool strictAssets = false;
    bool verbose = false;
    std::string scriptPath, tracePath, dataDir, assetsDir;
    std::string promoBase, privacyHost;
    double maxSeconds = 0;
};

bool parseOptions(int argc, char** argv, Options& out, std::string& error);
// Hands the deployment overrides (promotion server, privacy host) to the engine.
void applyDeployment(const Options& opt);
