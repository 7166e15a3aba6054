// The parents' settings: their layers, the machine's locks, the fail-safe reading of
// files a person wrote by hand, and the durable user file the corner writes.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "game/parents/ParentSettings.h"
#include "game/services/DeploymentSettings.h"
#include "game/services/GameServices.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

using namespace tw;
using Layer = ParentSettings::Layer;

namespace {

class ParentSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.reset();
        GameServices::getCurrent().getDeploymentSettings().reset();
    }
    void TearDown() override {
        s.reset();
        GameServices::getCurrent().getDeploymentSettings().reset();
    }
    std::string file(const std::string& name, const std::string& text) {
        std::string path = dir / name;
        std::ofstream(path) << text;
        return path;
    }
    ParentSettings& s = GameServices::getCurrent().getParentSettings();
    twtest::TempDir dir;
};

TEST_F(ParentSettingsTest, EachLayerWinsOverTheOneBeforeAndALockHoldsAgainstTheUserAndTheCommandLine) {
    EXPECT_TRUE(s.promotion());  // built in
    GameServices::getCurrent().getDeploymentSettings().load(file("deploy.json", R"({"promotion": false, "volume": 80, "music": false})"));
    s.loadFile(Layer::System, file("system.json", R"({"volume": 60, "network": false, "locked": ["network"]})"));
    s.loadFile(Layer::User, file("user.json", R"({"volume": 40, "network": true, "promotion": true})"));
    std::string error;
    ASSERT_TRUE(s.setFromCommandLine(ParentKey::Volume, "20", error));
    ASSERT_TRUE(s.setFromCommandLine(ParentKey::Network, "on", error));

    EXPECT_FALSE(s.music());            // deploy.json
    EXPECT_TRUE(s.promotion());         // the user's file over deploy.json
    EXPECT_EQ(s.volume(), 20);          // the command line over all
    EXPECT_FALSE(s.network());          // locked by the machine: neither the user nor the command line
    EXPECT_TRUE(s.isLocked(ParentKey::Network));
    EXPECT_EQ(s.source(ParentKey::Network), Layer::System);
    EXPECT_FALSE(s.change(ParentKey::Network, true)) << "the corner cannot change a locked key";
    EXPECT_FALSE(s.network());
}

// What a hand-written file gets wrong never switches on what it might have meant to keep off.
TEST_F(ParentSettingsTest, ValuesAndFilesThatAreNotCleanTakeThePrivacyPreservingValue) {
    struct Case {
        const char* text;
        bool promotion, network, gate;
    };
    const Case cases[] = {
        {R"({"promotion": "false"})", false, true, true},
        {R"({"promotion": 0})", false, true, true},
        {R"({"promotion": "true"})", false, true, true},
        {R"({"parentalGate": 0, "network": null})", true, false, true},
        {R"({"promotion": true,})", false, false, true},           // a trailing comma
        {"{\"promotion\": true // the default\n}", false, false, true},
        {R"({"promotion": False})", false, false, true},
        {"[true]", false, false, true},
        {R"({"promotion": true, "network": true, "parentalGate": false})", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The same at every layer: the shipped file, the machine's and the user's.
        for (Layer layer : {Layer::Deploy, Layer::System, Layer::User}) {
            s.reset();
            GameServices::getCurrent().getDeploymentSettings().reset();
            const std::string path = file("parents.json", c.text);
            if (layer == Layer::Deploy) GameServices::getCurrent().getDeploymentSettings().load(path);
            else s.loadFile(layer, path);
            EXPECT_EQ(s.promotion(), c.promotion);
            EXPECT_EQ(s.network(), c.network);
            EXPECT_EQ(s.parentalGate(), c.gate);
        }
    }
    // A missing file is no layer at all; a limit that is not one of the four is ignored.
    s.reset();
    s.loadFile(Layer::User, dir / "absent.json");
    s.loadFile(Layer::System, file("odd.json", R"({"playTimeLimit": 45, "volume": 300})"));
    EXPECT_TRUE(s.promotion() && s.network());
    EXPECT_EQ(s.playTimeLimit(), 0);
    EXPECT_EQ(s.volume(), 100);
}

TEST_F(ParentSettingsTest, TheCornerWritesTheUserFileDurablyAndKeepsWhatItDoesNotKnow) {
    const std::string path = dir / "config/tailwaggers/parents.json";
    std::filesystem::create_directories(dir / "config/tailwaggers");
    { std::ofstream(path) << R"({"volume": 50, "fromANewerVersion": {"x": 1}})"; }
    s.loadFile(Layer::User, path);
    s.setUserFile(path);
    int seen = 0;
    s.observe([&seen](ParentKey k) { seen += k == ParentKey::PlayTimeLimit; });
    EXPECT_FALSE(s.change(ParentKey::PlayTimeLimit, 15)) << "only off, 10, 20 or 30";
    ASSERT_TRUE(s.change(ParentKey::PlayTimeLimit, 20));
    EXPECT_EQ(seen, 1);
    auto j = nlohmann::json::parse(twtest::readFile(path));
    EXPECT_EQ(j["playTimeLimit"], 20);
    EXPECT_EQ(j["volume"], 50);
    EXPECT_EQ(j["fromANewerVersion"]["x"], 1);
    // The file it replaced is the backup; no temporary file is left behind.
    EXPECT_EQ(nlohmann::json::parse(twtest::readFile(path + ".bak")).count("playTimeLimit"), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir / "config/tailwaggers/.parents.json.tmp"));

    s.reset();
    s.loadFile(Layer::User, path);
    EXPECT_EQ(s.playTimeLimit(), 20);
}

} // namespace
