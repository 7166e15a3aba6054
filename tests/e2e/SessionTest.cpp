// The scripted-session interface itself, through the real binary.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/Session.h"

using twtest::runSession;

namespace {

TEST(Session, TapOnANodeShowsItsEffectAndTheSettingsWrites) {
    // Into the main menu, OK on the cookie banner (which covers the sound button until it is
    // dealt with), then the sound button: the switch is written and the music goes silent.
    auto r = runSession("wait 4.5\ntap-node cookiesOkBtn\nwait 1.1\ntap-node soundItem\nwait 0.5\nquit\n");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_EQ(r.scenes().front(), "Splash");
    bool soundOff = false, silent = false;
    for (auto& e : r.trace) {
        if (e["ev"] == "setting" && e["key"] == "soundState" && e["value"] == false) soundOff = true;
        if (soundOff && e["ev"] == "music-volume" && e["value"] == 0.0) silent = true;
    }
    EXPECT_TRUE(soundOff);
    EXPECT_TRUE(silent);
    EXPECT_EQ(r.trace.back()["ev"], "exit");
    EXPECT_EQ(r.trace.back()["code"], 0);

    // The same data dir is a restart: the switch is still off.
    std::ifstream settings(r.dataDir + "settings.json");
    std::string text((std::istreambuf_iterator<char>(settings)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"soundState\": false"), std::string::npos) << text;
}

// A DISPLAY that leads to no X server: SDL would fall back to a driver that shows nothing
// and the game would play unseen for ever. It says so in one line and ends with status 4,
// which scripts/run answers with the headless demo.
TEST(Session, NoWindowOnADisplayWithoutAServerEndsWithStatusFour) {
    twtest::SessionOptions opt;
    opt.headless = false;
    opt.env = {{"DISPLAY", ":65000"}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}};
    auto r = runSession("wait 1\nquit\n", opt);
    EXPECT_EQ(r.status, 4) << r.stderrText;
    EXPECT_NE(r.stderrText.find("tailwaggers: no window could be opened on DISPLAY=:65000\n"), std::string::npos)
        << r.stderrText;
}

TEST(Session, ScriptErrorsNameTheLineAndExitWithTwo) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"wait 1\nfly away\n", "line 2"},
        {"wait 0.1\ntap-node noSuchNode\n", "line 2"},
        {"tap 1 one\n", "line 1"},
        {"wait 1\nwait 1e15\n", "line 2: wait of 1e+15 s is longer than the session's 86400 s"},
    };
    for (const auto& c : cases) {
        auto r = runSession(c.script);
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_NE(r.stderrText.find(c.message), std::string::npos) << r.stderrText;
    }
}

TEST(Session, BackgroundStopsTheGameClockButNotSessionTime) {
    // The splash hands over 3.5 s of game time after launch; ten seconds away add ten.
    auto r = runSession("wait 1\nbackground\nwait 10\nforeground\nwait 4\nquit\n");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    double menu = r.firstTime("scene", "name", "MainMenu");
    EXPECT_NEAR(menu, 14.0, 1.0 / 30 + 1e-6);
}

TEST(Session, MaxSecondsEndsALongScript) {
    twtest::SessionOptions opt;
    opt.extraArgs = {"--max-seconds", "2"};
    std::string script;
    for (int i = 0; i < 100; ++i) script += "wait 1\n";
    auto r = runSession(script, opt);
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_LE(r.trace.back()["t"].get<double>(), 2.05);

    // One wait that alone outlasts the limit cannot be what the script meant.
    r = runSession("wait 1\nwait 100\n", opt);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.stderrText.find("line 2: wait of 100 s is longer than the session's 2 s"), std::string::npos)
        << r.stderrText;
}

// A script from elsewhere is read only up to 16 MiB: a longer one is refused before it is
// parsed (60 MB took a gigabyte and 22 s).
TEST(Session, AScriptLongerThanSixteenMiBIsRefused) {
    std::string line = "tap 1 1\n", script;
    script.reserve((16u << 20) + line.size());
    while (script.size() <= (16u << 20)) script += line;
    auto r = runSession(script);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.stderrText.find("is longer than 16 MiB"), std::string::npos) << r.stderrText;
}

} // namespace
