// A session recorded with --record replays headless to the same trace, event for event.
#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include "tests/support/Session.h"
#include "tests/support/Files.h"

using twtest::runSession;

namespace {

TEST(RecordReplay, ARecordedSessionReplaysToTheSameTrace) {
    // Two fingers at once, a drag, the back key and its dialog, a trip to the background,
    // node taps (recorded as points) and the game's own end.
    const char* script =
        "wait 5.5\n"
        "down 3 100 100\n"
        "tap-node playBtn\n"
        "wait 0.2\n"
        "move 3 160 120\nwait 0.1\nmove 3 220 140\nup 3 220 140\n"
        "wait 2.5\n"
        "key back\nwait 1\nkey back\nwait 1\n"
        "background\nwait 3\nforeground\nwait 1\n"
        "tap-node cross\nwait 2.5\n"
        "tap-node spa\nwait 1\n"
        "down 7 480 320\ncancel 7\nwheel 480 320 -1.5\n"
        "drag-node cross homeBtn 0.4\n"
        "wait 2\n";
    twtest::TempDir dir("tw-record-");
    std::string recording = dir / "recording.txt";
    twtest::SessionOptions live;
    live.extraArgs = {"--record", recording};
    auto first = runSession(script, live);
    ASSERT_EQ(first.status, 0) << first.stderrText;

    std::string text = twtest::readFile(recording);
    EXPECT_EQ(text.rfind("# Tail Waggers ", 0), 0u) << text;
    EXPECT_NE(text.find("# canvas 960 x 640"), std::string::npos);
    EXPECT_NE(text.find("\ndown 3 100 100\n"), std::string::npos) << "fingers keep their ids";
    EXPECT_NE(text.find("\ncancel 7\n"), std::string::npos);
    EXPECT_NE(text.find("\nkey 6\n"), std::string::npos);
    EXPECT_NE(text.find("\nwheel 480 320 -1.5\n"), std::string::npos);
    EXPECT_NE(text.find("\nbackground\nwait 3.0000\nforeground\n"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 5), "quit\n");

    auto replay = runSession(text);  // a fresh data folder, as the live one started
    ASSERT_EQ(replay.status, 0) << replay.stderrText;
    ASSERT_EQ(replay.trace.size(), first.trace.size());
    for (size_t i = 0; i < first.trace.size(); ++i) ASSERT_EQ(replay.trace[i], first.trace[i]) << "event " << i;
    EXPECT_GT(first.scenes().size(), 3u) << "the session went somewhere";
}

TEST(RecordReplay, AnUnwritableRecordingIsRefusedAtStart) {
    twtest::SessionOptions opt;
    opt.extraArgs = {"--record", "/nonexistent-folder/recording.txt"};
    auto r = runSession("wait 1\n", opt);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.stderrText.find("cannot write recording"), std::string::npos) << r.stderrText;
}

} // namespace
