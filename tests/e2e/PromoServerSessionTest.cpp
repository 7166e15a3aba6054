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
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/support/GameTest.h"
#include "tests/support/PromoServerProcess.h"
#include "tests/support/Session.h"
#include "tests/support/TempDir.h"
#include "tests/support/Files.h"

namespace {

// tools/promo-server on a free port, stopped at the end of the test.
class PromoServerProcess : public twtest::PromoServerProcess {
public:
    explicit PromoServerProcess(const std::string& answer = "ok")
        : twtest::PromoServerProcess(std::string(TW_TEST_DIR) + "/../tools/promo-server", answer) {}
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

// Into the more-apps screen once both feeds and their pictures have been answered, and a
// tap on tile 5; the gate is off, so a link the tile has opens at once. The cookie banner
// is answered at the first launch only.
std::string tileFiveScript(bool firstLaunch) {
    return std::string("wait-network\nwait 4.5\nwait-network\n") +
           (firstLaunch ? "tap-node cookiesOkBtn 0 22\n" : "") +
           "wait 1.5\ntap-node moreFun\nwait 1\ntap-node moreAppsLayer/rootNode/exitAd_5\nwait 0.5\nquit\n";
}

twtest::SessionResult playAgainst(const std::string& answer, const std::string& dataDir = "", bool firstLaunch = true) {
    PromoServerProcess server(answer);
    EXPECT_FALSE(server.base().empty()) << "tools/promo-server did not start";
    twtest::SessionOptions opt;
    opt.dataDir = dataDir;
    opt.extraArgs = {"--promo-base", server.base(), "--parental-gate", "off"};
    auto r = twtest::runSession(tileFiveScript(firstLaunch), opt);
    EXPECT_EQ(r.status, 0) << r.stderrText;
    return r;
}

std::vector<std::string> opened(const twtest::SessionResult& r) {
    std::vector<std::string> out;
    for (auto& e : r.events("open")) out.push_back(e["url"]);
    return out;
}

// Feeds padded with a megabyte of control characters each: before, the settings file would
// have grown past what it may hold and no later write reached the disk. Every key the
// session wrote is in the file, with its last value.
TEST(PromoServerSession, AFeedOfControlCharactersCostsNoOtherSetting) {
    auto r = playAgainst("control-chars");
    auto file = nlohmann::json::parse(twtest::readFile(r.dataDir + "settings.json"), nullptr, false);
    ASSERT_TRUE(file.is_object());
    std::map<std::string, nlohmann::json> last;
    for (auto& e : r.events("setting")) last[e["key"]] = e["value"];
    ASSERT_GT(last.size(), 40u);
    for (auto& [key, value] : last) EXPECT_EQ(file.value(key, nlohmann::json()), value) << key;
    EXPECT_EQ(opened(r), (std::vector<std::string>{"https://www.hollowmere.games/apps/sunny-walk"}));
}

// Three launches on one data folder: eleven apps, then three, then eleven others whose
// pictures but the first are gone. No tile opens an app of an earlier feed, and no
// picture of an earlier feed is left for a tile to show.
TEST(PromoServerSession, FeedsThatShrinkBetweenLaunchesLeaveNothingStale) {
    twtest::TempDir data("tw-e2e-launches-");
    playAgainst("ok", data.path());
    ASSERT_TRUE(std::filesystem::exists(data / "moregameName5.jpg"));

    auto few = playAgainst("few-apps", data.path(), false);
    EXPECT_EQ(opened(few), std::vector<std::string>{}) << "tile 5 is not in the feed";
    for (int i = 3; i < 11; ++i) EXPECT_FALSE(std::filesystem::exists(data / ("moregameName" + std::to_string(i) + ".jpg")));

    auto lost = playAgainst("lost-pictures", data.path(), false);
    EXPECT_EQ(opened(lost), (std::vector<std::string>{"https://www.hollowmere.games/apps/other-game-5"}));
    EXPECT_TRUE(std::filesystem::exists(data / "moregameName0.jpg"));
    for (int i = 1; i < 11; ++i) EXPECT_FALSE(std::filesystem::exists(data / ("moregameName" + std::to_string(i) + ".jpg")));
}

// What a hostile feed or picture may leave behind: nothing that does not decode, and a
// settings file of the size a few apps need, not of the feed.
TEST(PromoServerSession, HostileFeedsAndPicturesLeaveOnlyWhatTheScreensShow) {
    auto cut = playAgainst("truncated-picture");
    for (const auto& e : std::filesystem::directory_iterator(cut.dataDir))
        EXPECT_EQ(e.path().filename().string().find("ameName"), std::string::npos) << e.path() << ": a cut-off picture was kept";

    auto many = playAgainst("many-names");
    EXPECT_LT(std::filesystem::file_size(many.dataDir + "settings.json"), 64u * 1024);
    EXPECT_EQ(opened(many), (std::vector<std::string>{"https://www.hollowmere.games/apps/game-5"}));
}

} // namespace
