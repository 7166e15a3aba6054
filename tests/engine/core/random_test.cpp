// The game's one source of chance: a fixed start that replays, a seed that changes it.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/base/Random.h"

using tw::Random;

namespace {

std::vector<int> clips(int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(Random::instance().below(9));
    return out;
}

TEST(RandomTest, TheFixedStartReplaysTheSameDrawsEveryTime) {
    Random::instance().reset();
    const std::vector<int> first = clips(8);
    // The order a session always heard before the game had a source of its own.
    EXPECT_EQ(first, (std::vector<int>{0, 2, 8, 2, 1, 8, 5, 8}));
    clips(5);
    Random::instance().reset();
    EXPECT_EQ(clips(8), first);
}

TEST(RandomTest, SeedsGiveTheirOwnOrderAndDrawsStayInRange) {
    Random::instance().seed(7);
    const std::vector<int> seven = clips(20);
    Random::instance().seed(8);
    EXPECT_NE(clips(20), seven);
    Random::instance().seed(7);
    EXPECT_EQ(clips(20), seven);

    std::uniform_int_distribution<int> three(0, 2);  // the standard distributions take it
    std::vector<int> seen(3);
    for (int i = 0; i < 300; ++i) ++seen[three(Random::instance())];
    for (int n : seen) EXPECT_GT(n, 50);
    for (int i = 0; i < 200; ++i) {
        const int n = Random::instance().below(9);
        EXPECT_TRUE(n >= 0 && n < 9) << n;
    }
    EXPECT_EQ(Random::instance().below(0), 0);
}

} // namespace
