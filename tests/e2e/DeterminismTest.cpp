// The game is a pure function of its script and its starting data: one session played twice
// gives the same trace, event for event, and the same screenshots, byte for byte.
#include <gtest/gtest.h>

#include "tests/support/Session.h"
#include "tests/support/TempDir.h"
#include "tests/support/Files.h"

namespace {

TEST(Determinism, OneSessionPlayedTwiceGivesTheSameTraceAndPictures) {
    // Menus with their animations and particles, the selection and an activity's intro.
    const std::string script =
        "wait 4.6\nscreenshot a.png\ntap-node cookiesOkBtn 0 22\nwait 1.5\ntap-node playBtn\nwait 0.3\n"
        "screenshot b.png\nwait 4.2\ntap-node cross\nwait 2.5\ntap-node spa\nwait 2\nscreenshot c.png\nquit\n";
    twtest::TempDir one("tw-det-"), two("tw-det-");
    twtest::SessionOptions opt;
    opt.extraArgs = {"--render"};
    opt.workDir = one.path();
    auto first = twtest::runSession(script, opt);
    opt.workDir = two.path();
    auto second = twtest::runSession(script, opt);
    ASSERT_EQ(first.status, 0) << first.stderrText;
    ASSERT_EQ(second.status, 0) << second.stderrText;
    ASSERT_EQ(first.trace.size(), second.trace.size());
    for (size_t i = 0; i < first.trace.size(); ++i) ASSERT_EQ(first.trace[i], second.trace[i]) << "event " << i;
    for (const char* shot : {"a.png", "b.png", "c.png"}) {
        std::string a = twtest::readFile(one / shot), b = twtest::readFile(two / shot);
        ASSERT_GT(a.size(), 1000u) << shot;
        EXPECT_TRUE(a == b) << shot << " differs between the two runs";
    }
}

} // namespace
