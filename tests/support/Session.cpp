/*
 * Runs the game binary as a child process on a script and turns the trace it writes into JSON
 * objects that tests can query. runSession lays out a temporary folder, builds the command line,
 * forks, polls for the end, then reads stderr and the trace back into a SessionResult. The query
 * methods scan that trace again on each call, in file order. assetsWith builds an asset folder
 * whose path can go in as opt.assetsDir; the caller must hold its pointer until the session has
 * ended.
 */
#include "tests/support/Session.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "tests/support/GameTest.h"


namespace twtest {

std::vector<nlohmann::json> SessionResult::events(const std::string& ev) const {
    std::vector<nlohmann::json> out;
    for (auto& e : trace)
        if (e.value("ev", "") == ev) out.push_back(e);
    return out;
}

double SessionResult::firstTime(const std::string& ev, const std::string& field, const std::string& value) const {
    // contains() comes first because operator[] on a const json needs the key to be there. A field
    // that is not a string never matches: the number 3 is not "3".
    for (auto& e : trace)
        if (e.value("ev", "") == ev && e.contains(field) && e[field].is_string() && e[field] == value)
            return e["t"].get<double>();
    return -1;
}

std::vector<std::string> SessionResult::scenes() const {
    std::vector<std::string> out;
    for (auto& e : events("scene")) out.push_back(e["name"].get<std::string>());
    return out;
}

std::shared_ptr<TempDir> assetsWith(const std::vector<std::pair<std::string, const char*>>& files) {
    namespace fs = std::filesystem;
    auto folder = std::make_shared<TempDir>("tw-assets-");
    const fs::path real(TW_SOURCE_ASSETS);
    const fs::path root = folder->path();
    // Real folders down to each changed file, links for everything beside them.
    std::function<void(const fs::path&)> mirror = [&](const fs::path& rel) {
        for (const auto& e : fs::directory_iterator(real / rel)) {
            fs::path sub = rel / e.path().filename();
            // With only "a/b.png" in files, "a" becomes a real folder because "a/" starts that
            // path, "a/b.png" gets no entry, and their neighbours become links. Leaving that entry
            // out matters: the write further down would otherwise go through a link into the
            // source tree.
            bool onPath = false;
            for (auto& [f, content] : files)
                if (fs::path(f) == sub || fs::path(f).string().rfind(sub.string() + "/", 0) == 0) onPath = true;
            if (!onPath) fs::create_symlink(e.path(), root / sub);
            else if (e.is_directory()) {
                fs::create_directory(root / sub);
                mirror(sub);
            }
        }
    };
    mirror("");
    for (auto& [f, content] : files)
        if (content) {
            fs::create_directories((root / f).parent_path());
            std::ofstream(root / f, std::ios::binary) << content;
        }
    return folder;
}

std::string readScript(const std::string& name) {
    std::ifstream in(std::string(TW_TEST_DIR) + "/e2e/scripts/" + name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

SessionResult runSession(const std::string& script, const SessionOptions& opt) {
    SessionResult r;
    r.folder = std::make_shared<TempDir>("tw-e2e-");
    const std::string& dir = r.folder->path();
    r.dataDir = opt.dataDir.empty() ? dir + "data/" : opt.dataDir;
    std::string scriptPath = dir + "session.script", tracePath = dir + "trace.jsonl", errPath = dir + "stderr.txt";
    { std::ofstream(scriptPath) << script; }

    std::vector<std::string> args = {TW_BINARY, "--script", scriptPath, "--trace", tracePath, "--data-dir", r.dataDir,
                                     "--assets", opt.assetsDir.empty() ? TW_SOURCE_ASSETS : opt.assetsDir};
    if (opt.strictAssets) args.push_back("--strict-assets");
    if (opt.headless) args.insert(args.begin() + 1, "--headless");
    args.insert(args.end(), opt.extraArgs.begin(), opt.extraArgs.end());
    // The defaults come after extraArgs, so a test that passes one of these flags keeps its own
    // value.
    if (std::find(args.begin(), args.end(), "--promo-base") == args.end())
        args.insert(args.end(), {"--promo-base", kNoPromoServer});
    if (std::find(args.begin(), args.end(), "--privacy-host") == args.end())
        args.insert(args.end(), {"--privacy-host", kNoPrivacyHost});
    // The parents' files of the machine running the tests play no part: the session's own
    // folder holds them (none, unless a test writes one there).
    if (std::find(args.begin(), args.end(), "--parents-file") == args.end())
        args.insert(args.end(), {"--parents-file", dir + "parents.json"});
    if (std::find(args.begin(), args.end(), "--system-parents-file") == args.end())
        args.insert(args.end(), {"--system-parents-file", dir + "system-parents.json"});

    pid_t pid = fork();
    if (pid == 0) {
        if (!opt.workDir.empty() && chdir(opt.workDir.c_str()) != 0) _exit(127);
        FILE* err = std::fopen(errPath.c_str(), "w");
        if (err) dup2(fileno(err), 2);
        // The 0 keeps an audio driver already set in the environment; the 1 below lets opt.env
        // replace an inherited value.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        for (auto& [name, value] : opt.env) setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails; _exit skips the exit handlers and buffered output copied
        // from the test process.
        _exit(127);
    }
    // A session of a few minutes of game time runs in seconds, but one that renders can take
    // minutes on a loaded machine. The bound only ends a hung session (with its stderr), well
    // before ctest's own time-out of ten minutes.
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(8);
    while (true) {
        // WNOHANG returns at once while the child still runs, so the deadline can be checked
        // between naps of 5 ms.
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A normal exit keeps its code, and death by a signal gives 128 plus the signal's number, so a
    // session killed at the deadline reports 128 + 9 = 137.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream err(errPath);
    std::stringstream ss;
    ss << err.rdbuf();
    r.stderrText = ss.str();
    std::ifstream in(tracePath);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) r.trace.push_back(nlohmann::json::parse(line, nullptr, false));
    return r;
}

} // namespace twtest
