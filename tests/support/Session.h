#pragma once
// Runs the real binary on a script and reads back its trace (end-to-end tests).
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TempDir.h"

namespace twtest {

struct SessionResult {
    int status = -1;                       // exit status of the binary
    std::string stderrText;
    std::vector<nlohmann::json> trace;     // one object per trace line
    std::string dataDir;                   // the writable directory used
    // The session's own folder (script, trace, stderr, and the data dir unless one was
    // given); removed when the last copy of the result goes.
    std::shared_ptr<TempDir> folder;

    std::vector<nlohmann::json> events(const std::string& ev) const;
    // Session time of the first event `ev` whose `field` equals `value`, or -1.
    double firstTime(const std::string& ev, const std::string& field, const std::string& value) const;
    // Scene names in the order their enter transitions finished.
    std::vector<std::string> scenes() const;
};

struct SessionOptions {
    std::string dataDir;                   // empty: a fresh temporary directory
    std::vector<std::string> extraArgs;    // e.g. --render, --max-seconds 30
    bool headless = true;
    bool strictAssets = true;              // false: the game's own lenient asset handling
    std::string workDir;                   // where relative screenshot paths land
    std::string assetsDir;                 // empty: the source tree's assets
    std::vector<std::pair<std::string, std::string>> env;  // set for the binary only
};

// A copy of the source tree's assets in which each `files` entry (a path below the asset
// root) has the given content, or is absent when the content is null; everything else
// links to the real files. The folder goes with the last copy of the pointer.
std::shared_ptr<TempDir> assetsWith(const std::vector<std::pair<std::string, const char*>>& files);

// The text of tests/e2e/scripts/<name>.
std::string readScript(const std::string& name);

// Writes `script` to a file, runs `tailwaggers --headless --script ... --trace ...
// --data-dir ...`, waits for it (bounded), and parses the trace.
SessionResult runSession(const std::string& script, const SessionOptions& opt = {});

} // namespace twtest
