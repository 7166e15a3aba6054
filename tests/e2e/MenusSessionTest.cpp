// Scripted sessions through the game binary: launch, splash, main menu, exit dialog.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <iterator>
#include <memory>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/GameTest.h"
#include "tests/support/TempDir.h"

namespace {

// What one run of the binary left behind: exit status, parsed trace, terminal output and the data
// folder. The tests read all of it after the process has ended.
struct Session {
    int status = -1;
    std::vector<nlohmann::json> trace;
    // Shared, so the folder object lives as long as any copy of the Session; settingsOnDisk still
    // reads from it after play has returned.
    std::shared_ptr<twtest::TempDir> folder;
    std::string dataDir;
    std::string output;  // what the binary wrote to the terminal

    // Copies the matching events in trace order. Every trace line needs an "ev" key, because
    // operator[] on a const json object must not be asked for a missing one.
    std::vector<nlohmann::json> of(const std::string& ev) const {
        std::vector<nlohmann::json> out;
        for (auto& e : trace)
            if (e["ev"] == ev) out.push_back(e);
        return out;
    }
    // The last write wins, and null means the setting was never written, so callers check before
    // dereferencing. The pointer leads into this Session's trace and is valid only while that
    // stays unchanged.
    const nlohmann::json* setting(const std::string& key) const {
        const nlohmann::json* last = nullptr;
        for (auto& e : trace)
            if (e["ev"] == "setting" && e["key"] == key) last = &e;
        return last;
    }
};

class MenusSession : public ::testing::Test {
protected:
    Session play(const std::string& script);
};

// Runs the binary through the shell and waits for it, then reads the trace and the output from the
// data folder.
Session MenusSession::play(const std::string& script) {
    Session s;
    s.folder = std::make_shared<twtest::TempDir>("tw-e2e-menus-");
    s.dataDir = s.folder->path();
    std::string trace = s.dataDir + "trace.jsonl";
    // Both outside hosts point at a loopback port nothing listens on: no test reaches
    // beyond the machine, whatever the menu opens.
    std::string cmd = std::string("SDL_AUDIODRIVER=dummy '") + TW_BINARY + "' --headless --strict-assets --promo-base " +
                      twtest::kNoPromoServer + " --privacy-host " + twtest::kNoPrivacyHost + " --script '" +
                      TW_TEST_DIR + "/e2e/scripts/" + script + "' --trace '" + trace + "' --data-dir '" + s.dataDir +
                      "' >'" + s.dataDir + "out.txt' 2>&1";
    int raw = std::system(cmd.c_str());
    // std::system returns an encoded wait status, not the exit code, so it is unpacked here; -1
    // stands for anything but a normal exit.
    s.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(trace);
    // One JSON object a line. A malformed line throws and fails the test.
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) s.trace.push_back(nlohmann::json::parse(line));
    std::ifstream out(s.dataDir + "out.txt");
    s.output.assign(std::istreambuf_iterator<char>(out), std::istreambuf_iterator<char>());
    return s;
}

// With exceptions off, a missing or broken file gives a discarded value instead of throwing, which
// the caller's is_object check turns into a readable failure.
nlohmann::json settingsOnDisk(const Session& s) {
    std::ifstream in(s.dataDir + "settings.json");
    return nlohmann::json::parse(in, nullptr, false);
}

TEST_F(MenusSession, FirstStartReachesTheMenuDealsWithTheBannerAndSwitchesTheSoundOff) {
    Session s = play("menus_first_start.txt");
    ASSERT_EQ(s.status, 0) << s.output;

    std::vector<std::string> scenes;
    double menuShown = -1;
    for (auto& e : s.of("scene")) {
        scenes.push_back(e["name"]);
        if (e["name"] == "MainMenu") menuShown = e["t"];
    }
    ASSERT_EQ(scenes, (std::vector<std::string>{"Splash", "MainMenu"}));
    EXPECT_NEAR(menuShown, 4.0, 0.1);  // 3.5 s of splash and a 0.5 s fade

    int music = 0;
    for (auto& e : s.of("music")) music += e["file"] == "bg.mp3";
    EXPECT_EQ(music, 1);
    // Stops the test before the dereference below if the setting was never written.
    ASSERT_NE(s.setting("cookiesShow"), nullptr);
    EXPECT_EQ((*s.setting("cookiesShow"))["value"], true);
    EXPECT_TRUE(s.of("webview").empty()) << "OK alone must not open the privacy notice";
    ASSERT_NE(s.setting("soundState"), nullptr);
    EXPECT_EQ((*s.setting("soundState"))["value"], false);
    // Switching the sound off must reach the player too: the last volume sent has to be zero,
    // besides the stored setting.
    auto volumes = s.of("music-volume");
    ASSERT_FALSE(volumes.empty());
    EXPECT_EQ(volumes.back()["value"], 0.0);

    // The menu writes a line for every touch it is given.
    int touches = 0;
    // rfind with position 0 matches only at the start of the text, so this counts lines beginning
    // with the marker.
    for (auto& e : s.of("log")) touches += e["text"].get<std::string>().rfind(" __ ", 0) == 0;
    EXPECT_GE(touches, 1);
}

TEST_F(MenusSession, YesInTheExitDialogEndsWithStatusZeroAndKeepsTheSettings) {
    Session s = play("menus_exit_yes.txt");
    EXPECT_EQ(s.status, 0) << s.output;
    auto exits = s.of("exit");
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0]["code"], 0);
    EXPECT_LT(exits[0]["t"].get<double>(), 8.5) << "the game ended through yes, not the end of the script";

    nlohmann::json disk = settingsOnDisk(s);
    ASSERT_TRUE(disk.is_object()) << "settings.json unreadable";
    // The fallback is the opposite of the expected value, so a key missing from the file fails
    // here and in the check below.
    EXPECT_EQ(disk.value("soundState", true), false) << disk.dump();
    // Written in the very frame of "yes": only the flush on the way out puts it on disk.
    EXPECT_EQ(disk.value("exitVisible", true), false) << disk.dump();
}

} // namespace
