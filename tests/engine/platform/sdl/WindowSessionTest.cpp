// The real game binary in a real window: an X server of our own (Xvfb), a short script,
// a screenshot through the game's renderer, and the pixels where known sprites stand.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <functional>
#include <unistd.h>

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Context.h"
#include "engine/base/Log.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/render/DrawList.h"
#include "tests/engine/platform/sdl/SdlTestSupport.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using twtest::colourNear;
using twtest::pixelAt;
using twtest::Rgb;

std::string findInPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string full = dirs.substr(start, end - start) + "/" + program;
        if (access(full.c_str(), X_OK) == 0) return full;
        start = end + 1;
    }
    return "";
}

// A started program, stopped (if still running) and reaped when this goes away.
class Child {
public:
    Child() = default;
    Child(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& output) {
        std::vector<char*> argv, envp;
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&fa, 1, 2);
        if (posix_spawn(&pid_, args[0].c_str(), &fa, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
    }
    ~Child() { stop(); }
    Child(const Child&) = delete;
    Child& operator=(Child&& o) noexcept {
        stop();
        pid_ = std::exchange(o.pid_, -1);
        return *this;
    }
    bool started() const { return pid_ > 0; }
    // Exit status once it has ended by itself, or -1 while it runs.
    bool ended(int& status) {
        if (pid_ <= 0) return false;
        int st = 0;
        if (waitpid(pid_, &st, WNOHANG) != pid_) return false;
        pid_ = -1;
        status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        return true;
    }
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        for (int i = 0; i < 200; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

std::vector<std::string> environmentWith(const std::vector<std::string>& set, const std::vector<std::string>& drop) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        std::string key = kv.substr(0, kv.find('='));
        bool replaced = false;
        for (auto& s : set) replaced |= s.compare(0, key.size() + 1, key + "=") == 0;
        for (auto& d : drop) replaced |= key == d;
        if (!replaced) env.push_back(kv);
    }
    env.insert(env.end(), set.begin(), set.end());
    return env;
}

// An X server on a display number nobody uses; its socket is there once it is ready.
class Xvfb {
public:
    bool start(const std::string& program, const std::string& log) {
        for (int attempt = 0, n = 100 + getpid() % 400; attempt < 20; ++attempt, ++n) {
            std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
            if (fs::exists("/tmp/.X" + std::to_string(n) + "-lock") || fs::exists(sock)) continue;
            // -noreset: the server does not reset when its last client goes, which would turn
            // away the next one that connects meanwhile (a test opens windows one after another).
            server_ = Child({program, ":" + std::to_string(n), "-screen", "0", "1920x1200x24", "-nolisten", "tcp", "-noreset"},
                            environmentWith({}, {}), log);
            if (!server_.started()) return false;
            for (int i = 0; i < 3000; ++i) {  // up to 30 s on a loaded machine
                int status;
                if (server_.ended(status)) break;  // lost the race for this display: next one
                if (fs::exists(sock)) {
                    display_ = ":" + std::to_string(n);
                    return true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            server_.stop();
        }
        return false;
    }
    const std::string& display() const { return display_; }

private:
    Child server_;
    std::string display_;
};

const Rgb kOrange{250, 120, 20}, kBlue{40, 90, 230};

// The splash loads this scene file: two plain sprites where the test knows them to be,
// and the two animations the splash plays.
void writeTestAssets(const twtest::TempDir& assets) {
    fs::create_directories(assets / "promotion");
    twtest::writeTwoTonePng(assets / "promotion/orange.png", 120, 80, kOrange, kOrange);
    twtest::writeTwoTonePng(assets / "promotion/blue.png", 100, 100, kBlue, kBlue);
    nlohmann::json scene = {
        {"fps", 60},
        {"root",
         {{"type", "node"},
          {"size", {960, 640}},
          {"children",
           {{{"type", "sprite"}, {"name", "orange"}, {"image", "promotion/orange.png"}, {"position", {300, 200}}},
            {{"type", "sprite"}, {"name", "blue"}, {"image", "promotion/blue.png"}, {"position", {700, 450}}}}}}},
        {"timeline",
         {{"duration", 61}, {"animations", {{"loadingAni", {0, 60}}, {"Empty", {61, 61}}}}, {"tracks", nlohmann::json::array()}}},
    };
    std::ofstream(assets / "promotion/loadingSc.csb") << scene.dump(2);
}

class WindowSession : public ::testing::Test {
protected:
    void SetUp() override {
        std::string xvfb = findInPath("Xvfb");
        if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(server.start(xvfb, work / "xvfb.log")) << "no X server could be started";
    }
    twtest::TempDir work{"tw-window-"};
    Xvfb server;
};

TEST_F(WindowSession, ScriptedRunInARealWindowShowsItsSprites) {
    ASSERT_TRUE(fs::exists(TW_BINARY)) << TW_BINARY;
    twtest::TempDir assets("tw-window-assets-"), data("tw-window-data-");
    writeTestAssets(assets);
    std::string shot = work / "shot.png", trace = work / "trace.jsonl", script = work / "session.txt";
    std::ofstream(script) << "wait 1\nscreenshot " << shot << "\nquit\n";

    Child game({TW_BINARY, "--script", script, "--trace", trace, "--data-dir", data.path(), "--assets", assets.path()},
               environmentWith({"DISPLAY=" + server.display(), "SDL_AUDIODRIVER=dummy"}, {"SDL_VIDEODRIVER"}),
               work / "game.log");
    ASSERT_TRUE(game.started());
    int status = -1;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!game.ended(status) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream logFile(work / "game.log");
    std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    ASSERT_EQ(status, 0) << "game output:\n" << log;

    // It ran in a window on our X server, not offscreen.
    bool windowed = false;
    std::ifstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.value("ev", "") == "log") {
            std::string text = j.value("text", "");
            windowed |= text.find("x11 video") != std::string::npos && text.find("window") != std::string::npos;
        }
    }
    EXPECT_TRUE(windowed) << "game output:\n" << log;

    SDL_Surface* png = IMG_Load(shot.c_str());
    ASSERT_NE(png, nullptr) << "no screenshot; game output:\n" << log;
    EXPECT_EQ(png->w, 960);
    EXPECT_EQ(png->h, 640);
    // Design points have their origin at the bottom left; the picture's rows go down.
    EXPECT_TRUE(colourNear(pixelAt(png, 300, 440), kOrange));
    EXPECT_TRUE(colourNear(pixelAt(png, 245, 405), kOrange));
    EXPECT_TRUE(colourNear(pixelAt(png, 700, 190), kBlue));
    EXPECT_FALSE(colourNear(pixelAt(png, 300, 380), kOrange)) << "above the orange sprite";
    EXPECT_FALSE(colourNear(pixelAt(png, 700, 260), kBlue)) << "below the blue sprite";
    SDL_FreeSurface(png);
}

// The offscreen driver cannot resize its drawing surface; a real window can, and the
// stretch must follow it for input and drawing alike, with either renderer: the one a
// window picks (the engine's own where OpenGL has no GPU behind it, as here) and OpenGL.
TEST_F(WindowSession, AResizedWindowKeepsTheCanvasShapeWithBars) {
    for (auto drawing : {tw::Backend::Config::Drawing::Auto, tw::Backend::Config::Drawing::OpenGL}) {
        SCOPED_TRACE(drawing == tw::Backend::Config::Drawing::Auto ? "the renderer a window picks" : "OpenGL");
        // This process's own backend, in a window on our server.
        std::string oldDisplay = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
        std::string oldDriver = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
        setenv("DISPLAY", server.display().c_str(), 1);
        unsetenv("SDL_VIDEODRIVER");
        tw::setLogToStderr(false);
        tw::SdlBackend backend;
        tw::Backend::Config cfg;
        cfg.drawing = drawing;
        bool up = backend.init(tw::Context::getCurrent(), cfg);
        if (oldDisplay.empty()) unsetenv("DISPLAY");
        else setenv("DISPLAY", oldDisplay.c_str(), 1);
        if (!oldDriver.empty()) setenv("SDL_VIDEODRIVER", oldDriver.c_str(), 1);
        ASSERT_TRUE(up);
        EXPECT_EQ(backend.windowSize(), tw::Size(960, 640));
        tw::Renderer& renderer = *backend.renderer();

        // The canvas keeps its 3:2 shape, centred, with black bars on a window of another
        // shape; the design point (720, 64) lands at `spot` in the window.
        struct Shape {
            int w, h;
            tw::Vec2 spot;
        };
        for (const Shape& c : {Shape{1280, 600, {865, 540}}, Shape{500, 700, {375, 483.33f}}, Shape{1500, 700, {1012.5f, 630}}}) {
            const int w = c.w, h = c.h;
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
            // Wholly on the X server's screen: what lies beyond its edge is never drawn.
            SDL_SetWindowPosition(backend.window(), 0, 0);
            SDL_SetWindowSize(backend.window(), w, h);
            // The X server answers in its own time.
            for (int i = 0; i < 3000 && backend.windowSize() != tw::Size(float(w), float(h)); ++i) {
                backend.pumpEvents();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            ASSERT_EQ(backend.windowSize(), tw::Size(float(w), float(h)));
            tw::Vec2 p = backend.windowToDesign(c.spot);
            EXPECT_NEAR(p.x, 720, 0.05);
            EXPECT_NEAR(p.y, 64, 0.05);

            tw::DrawList list;
            list.addQuad(nullptr, tw::Affine{}, tw::Rect(0, 0, 960, 640), tw::Rect(0, 0, 1, 1),
                         tw::Color4B{40, 40, 200, 255}, 0);
            list.addQuad(nullptr, tw::Affine{}, tw::Rect(710, 54, 20, 20), tw::Rect(0, 0, 1, 1),
                         tw::Color4B{0, 220, 90, 255}, 0);
            renderer.render(list);  // Mesa takes the new size at the first present
            renderer.keepNextFrame();
            renderer.render(list);
            // What a capture keeps (a photo, a screenshot): the canvas alone, at its own
            // 960 x 640, without the bars the window shows beside it.
            tw::FramePixels frame;
            ASSERT_TRUE(renderer.readLastFrame(frame));
            EXPECT_EQ(frame.width, 960);
            EXPECT_EQ(frame.height, 640);
            auto at = [&frame](int x, int y) {
                const unsigned char* px = frame.rgb.data() + (static_cast<size_t>(y) * 960 + static_cast<size_t>(x)) * 3;
                return Rgb{px[0], px[1], px[2]};
            };
            EXPECT_TRUE(colourNear(at(720, 576), Rgb{0, 220, 90}));
            EXPECT_TRUE(colourNear(at(720, 596), Rgb{40, 40, 200})) << "below the quad";
            for (tw::Vec2 edge : {tw::Vec2(1, 1), tw::Vec2(958, 320), tw::Vec2(480, 638)})
                EXPECT_TRUE(colourNear(at(int(edge.x), int(edge.y)), Rgb{40, 40, 200})) << "no bar at " << edge.x;
        }
        backend.shutdown();
    }
}

// Scene names and the session times they were reached at, from a trace file.
std::vector<std::pair<std::string, double>> scenesIn(const std::string& tracePath) {
    std::vector<std::pair<std::string, double>> out;
    std::ifstream lines(tracePath);
    for (std::string line; std::getline(lines, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.value("ev", "") == "scene") out.emplace_back(j.value("name", ""), j.value("t", -1.0));
    }
    return out;
}

// Waits (up to a minute of real time) for a trace line that `wanted` accepts.
bool waitForTrace(const std::string& tracePath, Child& game, const std::function<bool(const nlohmann::json&)>& wanted) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream lines(tracePath);
        for (std::string line; std::getline(lines, line);) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object() && wanted(j)) return true;
        }
        int status;
        if (game.ended(status)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

bool waitForScene(const std::string& tracePath, const std::string& name, Child& game) {
    return waitForTrace(tracePath, game, [&](const nlohmann::json& j) {
        return j.value("ev", "") == "scene" && j.value("name", "") == name;
    });
}

int runToEnd(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& log) {
    Child c(args, env, log);
    int status = -1;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (c.started() && !c.ended(status) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return status;
}

// A child plays in a real window with the mouse (driven by xdotool); the recording made
// meanwhile replays headless through the same scenes at the same session times.
TEST_F(WindowSession, ARecordingOfAWindowSessionReplaysHeadless) {
    std::string xdotool = findInPath("xdotool");
    if (xdotool.empty()) GTEST_SKIP() << "xdotool is not installed";
    ASSERT_TRUE(fs::exists(TW_BINARY)) << TW_BINARY;
    twtest::TempDir data("tw-window-data-"), replayData("tw-window-data-");
    std::string recording = work / "recording.txt", trace = work / "live.jsonl";
    auto env = environmentWith({"DISPLAY=" + server.display(), "SDL_AUDIODRIVER=dummy"}, {"SDL_VIDEODRIVER"});

    Child game({TW_BINARY, "--record", recording, "--trace", trace, "--data-dir", data.path(), "--assets",
                TW_SOURCE_ASSETS},
               env, work / "game.log");
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(waitForScene(trace, "MainMenu", game)) << "the menu never came";
    // The play button answers once it shows: wait until it has popped in and breathes.
    ASSERT_TRUE(waitForTrace(trace, game, [](const nlohmann::json& j) {
        return j.value("ev", "") == "timeline" && j.value("file", "") == "MainplayBtn.csb" && j.value("anim", "") == "ani";
    })) << "the play button never came in";
    // The play button's centre, in the window's pixels (the window shows the canvas 1:1).
    std::string window = work / "window.txt";
    ASSERT_EQ(runToEnd({xdotool, "search", "--sync", "--name", "Tail Waggers"}, env, window), 0);
    std::ifstream ids(window);
    std::string id;
    std::getline(ids, id);
    ASSERT_EQ(runToEnd({xdotool, "mousemove", "--window", id, "480", "348", "click", "1"}, env, work / "x.log"), 0);
    ASSERT_TRUE(waitForScene(trace, "GamePlaySceneSelection", game)) << "the tap did not start the game";
    game.stop();  // SIGTERM: the game ends as if its window were closed

    std::ifstream rec(recording);
    std::string text((std::istreambuf_iterator<char>(rec)), std::istreambuf_iterator<char>());
    ASSERT_NE(text.find("\ndown 0 "), std::string::npos) << text;
    ASSERT_EQ(text.substr(text.size() - 5), "quit\n") << text;

    std::string replayTrace = work / "replay.jsonl";
    int status = runToEnd({TW_BINARY, "--headless", "--script", recording, "--trace", replayTrace, "--data-dir",
                           replayData.path(), "--assets", TW_SOURCE_ASSETS},
                          environmentWith({"SDL_AUDIODRIVER=dummy"}, {}), work / "replay.log");
    ASSERT_EQ(status, 0);
    auto live = scenesIn(trace), replayed = scenesIn(replayTrace);
    ASSERT_GE(live.size(), 3u);
    ASSERT_EQ(replayed.size(), live.size());
    for (size_t i = 0; i < live.size(); ++i) {
        EXPECT_EQ(replayed[i].first, live[i].first) << i;
        EXPECT_NEAR(replayed[i].second, live[i].second, 1e-9) << live[i].first;
    }
}

} // namespace
