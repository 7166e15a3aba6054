// The cross-promotion for real: the binary against tools/promo-server, looked at in
// screenshots and read back from the trace.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/GameTest.h"
#include "tests/support/Session.h"
#include "tests/support/TempDir.h"
#include "tests/support/Files.h"

namespace {

// tools/promo-server on a free port, stopped at the end of the test.
class PromoServerProcess {
public:
    explicit PromoServerProcess(const std::string& answer = "ok") {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            close(out[0]);
            std::string tool = std::string(TW_TEST_DIR) + "/../tools/promo-server";
            execlp("python3", "python3", tool.c_str(), "--port", "0", "--answer", answer.c_str(), (char*)nullptr);
            _exit(127);
        }
        close(out[1]);
        // First line: "promo-server: http://127.0.0.1:PORT".
        FILE* f = fdopen(out[0], "r");
        char line[256] = {0};
        if (f && std::fgets(line, sizeof line, f)) {
            std::string s(line);
            if (auto at = s.find("http://"); at != std::string::npos) base_ = s.substr(at, s.find_last_not_of("\r\n") - at + 1);
        }
        if (f) std::fclose(f);
    }
    ~PromoServerProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& base() const { return base_; }

private:
    pid_t pid_ = -1;
    std::string base_;
};

struct Rgb {
    int r = -1, g = -1, b = -1;
};

// The colour of one screenshot pixel, x from the left, y from the top.
Rgb pixel(const std::string& png, int x, int y) {
    Rgb c;
    SDL_Surface* raw = IMG_Load(png.c_str());
    if (!raw) return c;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return c;
    if (x >= 0 && y >= 0 && x < s->w && y < s->h) {
        auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        c = {p[0], p[1], p[2]};
    }
    SDL_FreeSurface(s);
    return c;
}

TEST(PromoServerSession, TheScreensShowTheDownloadedPicturesAndTilesOpenTheirLinks) {
    PromoServerProcess server;
    ASSERT_FALSE(server.base().empty()) << "tools/promo-server did not start";
    twtest::TempDir folder("tw-e2e-promo-");
    const std::string& work = folder.path();
    twtest::SessionOptions opt;
    opt.workDir = work;
    opt.extraArgs = {"--render", "--promo-base", server.base(), "--parental-gate", "on"};
    auto r = twtest::runSession(twtest::readFile(std::string(TW_TEST_DIR) + "/e2e/scripts/promo_server.txt"), opt);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    // Tile 2 and tile 9 and the banner's picture, each with the link its feed gave.
    const std::vector<std::string> links = {"https://www.hollowmere.games/apps/puppy-hearts",
                                            "https://www.hollowmere.games/apps/good-night-pup",
                                            "https://www.hollowmere.games/apps/bubble-pup-bath"};
    std::vector<std::string> asked, opened;
    for (auto& e : r.events("url")) asked.push_back(e["url"]);
    for (auto& e : r.events("open")) opened.push_back(e["url"]);
    EXPECT_EQ(asked, links);
    EXPECT_EQ(opened, links);  // each after the grown-ups' question
    auto scenes = r.scenes();
    EXPECT_EQ(scenes, (std::vector<std::string>{"Splash", "MainMenu", "GamePlaySceneSelection"}));
    EXPECT_GE(r.firstTime("setting", "key", "downloadmoreapps"), 0);

    // Tile 0 shows the served ball (yellow), not the screen's own paw (white on blue).
    Rgb ball = pixel(work + "promo_moreapps_page1.png", 205, 240);
    EXPECT_GT(ball.r, 200);
    EXPECT_GT(ball.g, 170);
    EXPECT_LT(ball.b, 120);
    // Tile 9 on the second page: the night-blue moon tile.
    Rgb night = pixel(work + "promo_moreapps_page2.png", 440, 320);
    EXPECT_LT(night.r, 140);
    EXPECT_GT(night.b, 150);
    // The banner shows the served sky-blue picture instead of the stand-in's orange.
    Rgb sky = pixel(work + "promo_bigbanner.png", 130, 260);
    EXPECT_GT(sky.b, sky.r);
}

// However the server's answers interleave in real time, a session against it replays event
// for event: the feeds, the eleven pictures on several download threads, and the screens
// that show them.
TEST(PromoServerSession, ASessionAgainstTheServerReplaysEventForEvent) {
    PromoServerProcess server;
    ASSERT_FALSE(server.base().empty()) << "tools/promo-server did not start";
    const std::string script =
        "wait-network\nwait 4.5\nwait-network\ntap-node cookiesOkBtn 0 22\nwait 1.5\ntap-node moreFun\n"
        "wait 1\ntap-node moreAppsLayer/rootNode/nextbtn\nwait 1.5\nquit\n";
    twtest::SessionOptions opt;
    opt.extraArgs = {"--promo-base", server.base()};
    // The data folder's own path is the one thing allowed to differ.
    auto play = [&] {
        auto r = twtest::runSession(script, opt);
        EXPECT_EQ(r.status, 0) << r.stderrText;
        std::vector<std::string> lines;
        for (auto& e : r.trace) {
            std::string line = e.dump();
            for (size_t at; (at = line.find(r.dataDir)) != std::string::npos;) line.replace(at, r.dataDir.size(), "DATA/");
            lines.push_back(line);
        }
        return lines;
    };
    const auto first = play(), second = play();
    ASSERT_GT(first.size(), 100u);
    int downloads = 0;
    for (auto& line : first) downloads += line.find("promotion: downloaded") != std::string::npos;
    EXPECT_GE(downloads, 11) << "the pictures were fetched";
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "event " << i;
}

} // namespace
