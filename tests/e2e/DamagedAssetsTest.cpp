// A missing, empty or broken scene file: outside strict mode the game logs the file once
// and plays on with what it has; in strict mode it stops with status 3 naming the file,
// also when the file is one the launch itself loads.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/Session.h"

using twtest::runSession;

namespace {

// Launch, main menu, selection, the spa, and home again.
const char* kToTheSpa =
    "wait 5.5\ntap-node cookiesOkBtn 0 22\nwait 1.5\ntap-node playBtn\nwait 4.5\ntap-node cross\n"
    "wait 2.5\ntap-node spa\nwait 3\ntap-node cross\nwait 2.5\ntap 480 320\ntap-node homeBtn\nwait 3\nquit\n";

// Launch and a few touches on whatever the main menu became.
const char* kOnTheMenu = "wait 5.5\ntap 480 320\ndown 100 100\nmove 300 300\nup 300 300\nkey back\nwait 2\nquit\n";

struct Damage {
    const char* file;
    const char* content;  // null: the file is not there
    const char* script;
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.file << (d.content ? " damaged" : " missing"); }

class DamagedSceneFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedSceneFile, IsLoggedOnceOutsideStrictModeAndStopsWithThreeInside) {
    const Damage& d = GetParam();
    const std::string name = std::string(d.file).substr(std::string(d.file).find('/') + 1);
    twtest::SessionOptions opt;
    auto assets = twtest::assetsWith({{d.file, d.content}});
    opt.assetsDir = assets->path();
    opt.strictAssets = false;
    auto r = runSession(d.script, opt);
    ASSERT_EQ(r.status, 0) << r.stderrText;
    int lines = 0;
    for (auto& e : r.events("log"))
        if (e["text"].get<std::string>().find(name) != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1) << "log lines naming " << name;
    EXPECT_EQ(r.trace.back()["ev"], "exit");

    opt.strictAssets = true;
    r = runSession(d.script, opt);
    EXPECT_EQ(r.status, 3) << r.stderrText;
    EXPECT_NE(r.stderrText.find(name), std::string::npos) << r.stderrText;
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedSceneFile,
    ::testing::Values(Damage{"scenes/mainMenu.csb", nullptr, kOnTheMenu}, Damage{"scenes/mainMenu.csb", "", kOnTheMenu},
                      Damage{"scenes/selection.csb", "{\"root\": {\"children\": [{\"name\": \"spa\"", kToTheSpa},
                      Damage{"scenes/Level1.csb", "[]", kToTheSpa},
                      // Loaded by the splash during the launch itself.
                      Damage{"promotion/loadingSc.csb", "{\"root\": {\"type\": \"sprite\",", kToTheSpa}));

} // namespace
