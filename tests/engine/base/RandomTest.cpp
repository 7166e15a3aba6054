// The game's one source of chance: a fixed start that replays, a seed that changes it.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/base/Context.h"
#include "engine/base/Random.h"

using tw::Random;

namespace {

std::vector<int> clips(Random& random, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(random.below(9));
    return out;
}

TEST(RandomTest, TheFixedStartReplaysTheSameDrawsEveryTime) {
    Random& random = tw::Context::getCurrent().getRandom();  // as a fresh context has it
    const std::vector<int> first = clips(random, 8);
    // The order a session always heard before the game had a source of its own.
    EXPECT_EQ(first, (std::vector<int>{0, 2, 8, 2, 1, 8, 5, 8}));
    clips(random, 5);
    random.reset();
    EXPECT_EQ(clips(random, 8), first);
}

TEST(RandomTest, SeedsGiveTheirOwnOrderAndDrawsStayInRange) {
    Random random;
    random.seed(7);
    const std::vector<int> seven = clips(random, 20);
    random.seed(8);
    EXPECT_NE(clips(random, 20), seven);
    random.seed(7);
    EXPECT_EQ(clips(random, 20), seven);

    std::uniform_int_distribution<int> three(0, 2);  // the standard distributions take it
    std::vector<int> seen(3);
    for (int i = 0; i < 300; ++i) ++seen[three(random)];
    for (int n : seen) EXPECT_GT(n, 50);
    for (int i = 0; i < 200; ++i) {
        const int n = random.below(9);
        EXPECT_TRUE(n >= 0 && n < 9) << n;
    }
    EXPECT_EQ(random.below(0), 0);
}

} // namespace
