// The session script language: every command parses, and errors name their line.
#include <gtest/gtest.h>

#include "engine/session/Script.h"

using namespace tw;
using K = ScriptCommand::Kind;

// The checks after the loop pick commands by their position in this text, so a command inserted in
// the middle shifts both the kinds table and the indexes used below it.
TEST(Script, ParsesEveryCommand) {
    auto cmds = parseScript(
        "# a comment\n"
        "wait 2.5\n"
        "tap 480 320\n"
        "tap-node grid/btn1\n"
        "down 100 100\nmove 200 150\nup 200 150\n"
        "drag-node milk bowlUpper 0.5\n"
        "down-node shampo\nmove-node dummy 3 -4  # offset\nup-node dummy\n"
        "key back\nkey backspace\nkey 6\n"
        "background\nforeground\nscreenshot out.png\nquit\n");
    const K kinds[] = {K::Wait, K::Tap, K::TapNode, K::Down, K::Move, K::Up, K::DragNode, K::DownNode,
                       K::MoveNode, K::UpNode, K::Key, K::Key, K::Key, K::Background, K::Foreground,
                       K::Screenshot, K::Quit};
    // This has to stop the test on a mismatch: the loop reads kinds by the size of cmds, and the
    // later checks index cmds up to 15.
    ASSERT_EQ(cmds.size(), std::size(kinds));
    for (size_t i = 0; i < cmds.size(); ++i) EXPECT_EQ(cmds[i].kind, kinds[i]) << i;
    EXPECT_DOUBLE_EQ(cmds[0].seconds, 2.5);
    EXPECT_EQ(cmds[0].line, 2);
    EXPECT_EQ(cmds[2].path, "grid/btn1");
    EXPECT_EQ(cmds[6].path2, "bowlUpper");
    EXPECT_DOUBLE_EQ(cmds[6].seconds, 0.5);
    // An offset may be negative, and the # comment that follows it on the same line is dropped.
    EXPECT_EQ(cmds[8].point, Vec2(3, -4));
    // Key names turn into numbers: back is 6 and backspace is 7.
    EXPECT_EQ(cmds[10].key, 6);
    EXPECT_EQ(cmds[11].key, 7);
    EXPECT_EQ(cmds[15].path, "out.png");
}

TEST(Script, SeveralFingersNameTheirIdsAndTheOneFingerFormsUseTheScriptsOwn) {
    // With three numbers, down, move and up read finger, x, y; with two they read x, y and the
    // finger becomes 900. The third number of wheel is no finger: it is kept in seconds, sign
    // included.
    auto cmds = parseScript("down 1 10 20\nmove 2 30 40\nup 1 50 60\ncancel 2\ndown 70 80\nwheel 5 6 -1.5\n");
    ASSERT_EQ(cmds.size(), 6u);
    const K kinds[] = {K::Down, K::Move, K::Up, K::Cancel, K::Down, K::Wheel};
    const int fingers[] = {1, 2, 1, 2, 900, 900};
    for (size_t i = 0; i < cmds.size(); ++i) {
        EXPECT_EQ(cmds[i].kind, kinds[i]) << i;
        EXPECT_EQ(cmds[i].finger, fingers[i]) << i;
    }
    EXPECT_EQ(cmds[1].point, Vec2(30, 40));
    EXPECT_EQ(cmds[4].point, Vec2(70, 80));
    EXPECT_EQ(cmds[5].point, Vec2(5, 6));
    EXPECT_DOUBLE_EQ(cmds[5].seconds, -1.5);
}

TEST(Script, ErrorsNameTheLine) {
    struct Case {
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"wait 1\njump 3\n", 2},        {"tap 1\n", 1},       {"wait x\n", 1},
        {"\n\ntap 1 2abc\n", 3},        {"key sideways\n", 1}, {"move-node a 3\n", 1},
        {"wait -1\n", 1},               {"quit now\n", 1},    {"down 1.5 10 10\n", 1},
        {"cancel\n", 1},                {"up -2 3 4\n", 1},   {"move 1 2 3 4\n", 1},
        {"wait 1\nwait 1e15\n", 2},     {"wait 86401\n", 1},  {"drag-node a b 1e9\n", 1},
        {"wait-network 1e12\n", 1},
    };
    for (const auto& c : cases) {
        try {
            parseScript(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.line, c.line) << c.text;
            EXPECT_NE(std::string(e.what()).find("line " + std::to_string(c.line)), std::string::npos);
        }
    }
}

// A wait longer than the session may last can never end as written: with --max-seconds
// that is the limit, without it a day. Waits within it are kept as they are.
TEST(Script, WaitsBeyondTheSessionsLimitAreErrors) {
    struct Case {
        const char* text;
        // 0 means that no session limit was given, which leaves the limit of a day, 86400 seconds.
        double maxSeconds;
        bool ok;
    } cases[] = {
        {"wait 86400\n", 0, true},          {"wait 86400.5\n", 0, false},
        {"wait 30\nwait 30\n", 30, true},   {"wait 30.1\n", 30, false},
        {"drag-node a b 31\n", 30, false},  {"wait-network 60\n", 30, true},
        {"wait 100000\n", 1e9, false},
    };
    // The limit itself is still accepted, and each command is measured alone: two waits of 30 pass
    // under 30. A session limit above a day does not lift the day, so 100000 fails under 1e9,
    // while wait-network 60 passes under 30.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.ok) {
            EXPECT_NO_THROW(parseScript(c.text, c.maxSeconds));
        } else {
            EXPECT_THROW(parseScript(c.text, c.maxSeconds), ScriptError);
        }
    }
}
