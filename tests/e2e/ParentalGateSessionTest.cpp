// The store link of the rate-us card through the binary, with the parental gate on (the
// shipped default) and turned off for the session.
#include <gtest/gtest.h>

#include "tests/support/Session.h"

using twtest::runSession;

namespace {

// Into the menu, the cookie banner answered, the rate-us card open, then "yes".
const std::string kToYes =
    "wait 5.5\ntap-node cookiesOkBtn 0 22\nwait 1.5\ntap-node rateusbtn\nwait 1.2\ntap-node rateUsNode/yes\nwait 0.5\n";
// On a desktop rate-us opens the game's own page (deploy.json's "gamePage").
const char* kStore = "https://www.tailwaggers.org";
const char* kStorePage = "https://www.tailwaggers.org";
// The grown-up's three taps, named by the digits' place in the number asked.
const char* kRightAnswer = "tap-node gateDigit1\ntap-node gateDigit2\ntap-node gateDigit3";

std::vector<std::string> gateStates(const twtest::SessionResult& r) {
    std::vector<std::string> out;
    for (auto& e : r.events("gate")) out.push_back(e["state"]);
    return out;
}

TEST(ParentalGateSession, TheStoreOpensOnlyAfterTheRightAnswer) {
    struct Case {
        const char* answer;
        bool opens;
    };
    const Case cases[] = {{kRightAnswer, true}, {"tap-node gateDigit2", false}, {"tap 40 600", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        auto r = runSession(kToYes + c.answer + "\nwait 1\ntap-node playBtn\nwait 3\nquit\n");
        ASSERT_EQ(r.status, 0) << r.stderrText;
        ASSERT_EQ(r.events("url").size(), 1u);
        EXPECT_EQ(r.events("url")[0]["url"], kStore);
        EXPECT_EQ(gateStates(r), (std::vector<std::string>{"shown", c.opens ? "passed" : "closed"}));
        auto opens = r.events("open");
        ASSERT_EQ(opens.size(), c.opens ? 1u : 0u);
        if (c.opens) {
            EXPECT_EQ(opens[0]["url"], kStorePage);
            EXPECT_GT(opens[0]["t"].get<double>(), r.events("url")[0]["t"].get<double>());
        }
        // The menu works again once the gate has gone: play reaches the selection.
        EXPECT_EQ(r.scenes().back(), "GamePlaySceneSelection");
    }
}

TEST(ParentalGateSession, TurnedOffTheLinkOpensAtTheAskAsBefore) {
    twtest::SessionOptions opt;
    opt.extraArgs = {"--parental-gate", "off"};
    auto off = runSession(kToYes + "quit\n", opt);
    auto on = runSession(kToYes + "quit\n");
    ASSERT_EQ(off.status, 0) << off.stderrText;
    ASSERT_EQ(off.events("url").size(), 1u);
    ASSERT_EQ(off.events("open").size(), 1u);
    EXPECT_TRUE(gateStates(off).empty());
    EXPECT_EQ(off.events("open")[0]["t"], off.events("url")[0]["t"]);
    // The ask itself comes at the same moment either way.
    ASSERT_EQ(on.events("url").size(), 1u);
    EXPECT_EQ(on.events("url")[0]["t"], off.events("url")[0]["t"]);

    opt.extraArgs = {"--parental-gate", "maybe"};
    EXPECT_EQ(runSession("quit\n", opt).status, 2);
}

} // namespace
