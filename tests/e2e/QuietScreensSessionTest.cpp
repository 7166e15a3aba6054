// Taps beside every control of the splash, the exit dialog, the privacy notice, the parents'
// gate card and the loading overlay: each gives a sparkle (with a soft twinkle where the
// screen has sound), and nothing else: the session's trace, sparkles aside, is the trace of
// the same session without those taps.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Session.h"

namespace {

using nlohmann::json;

std::string withoutProbes(const std::string& script) {
    std::istringstream in(script);
    std::string out;
    for (std::string line; std::getline(in, line);)
        if (!(line.rfind("tap", 0) == 0 && line.find("# probe") != std::string::npos)) out += line + "\n";
    return out;
}

// What a tap may add: its sparkle, the sparkle's twinkle, and diagnostic lines.
std::vector<json> actions(const std::vector<json>& trace) {
    std::vector<json> out;
    for (const json& e : trace) {
        if (e["ev"] == "sparkle" || e["ev"] == "log") continue;
        if (e["ev"] == "effect" && e["file"] == "sounds/sparkle.mp3") continue;
        out.push_back(e);
    }
    return out;
}

TEST(QuietScreensSession, ATapBesideTheControlsSparklesAndDoesNothingElse) {
    twtest::SessionOptions opt;
    opt.extraArgs = {"--privacy-host", "127.0.0.1:1", "--max-seconds", "60"};
    const std::string script = twtest::readScript("quiet_screens.txt");
    twtest::SessionResult probed = twtest::runSession(script, opt);
    twtest::SessionResult plain = twtest::runSession(withoutProbes(script), opt);
    ASSERT_EQ(probed.status, 0) << probed.stderrText;
    ASSERT_EQ(plain.status, 0) << plain.stderrText;

    struct Sparkle {
        const char* on;
        double x, y;
        bool twinkles;
    };
    const Sparkle expected[] = {
        {"splash", 200, 150, false},  {"splash", 760, 480, false},
        {"exit", 120, 560, true},     {"exit", 860, 90, true},
        {"privacy", 480, 320, true},  {"privacy", 60, 600, true},
        {"gate", 480, 410, true},     {"gate", 480, 336, true},    // the words, a digit's slot
        {"loading", 300, 300, false}, {"loading", 700, 200, false},
    };
    auto sparkles = probed.events("sparkle");
    std::vector<double> twinkles;
    for (const json& e : probed.events("effect"))
        if (e["file"] == "sounds/sparkle.mp3") twinkles.push_back(e["t"]);
    ASSERT_EQ(sparkles.size(), std::size(expected));
    std::vector<double> twinkled;
    for (size_t i = 0; i < sparkles.size(); ++i) {
        EXPECT_EQ(sparkles[i]["on"], expected[i].on) << i;
        EXPECT_DOUBLE_EQ(sparkles[i]["x"].get<double>(), expected[i].x) << i;
        EXPECT_DOUBLE_EQ(sparkles[i]["y"].get<double>(), expected[i].y) << i;
        if (expected[i].twinkles) twinkled.push_back(sparkles[i]["t"]);
    }
    EXPECT_EQ(twinkles, twinkled) << "a twinkle with each tap on a screen with sound, none on the quiet ones";

    // The screens were really there: the taps went to them, not to what they cover.
    EXPECT_EQ(plain.scenes(), (std::vector<std::string>{"Splash", "MainMenu", "GamePlaySceneSelection"}));
    EXPECT_TRUE(plain.events("url").empty());
    EXPECT_TRUE(plain.events("open").empty());
    EXPECT_EQ(plain.events("gate").size(), 2u);  // shown, and closed by the tap beside the card

    // Nothing else happened: no scene, setting, link, gate step, animation or sound of its own.
    const auto a = actions(probed.trace), b = actions(plain.trace);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "event " << i;
}

} // namespace
