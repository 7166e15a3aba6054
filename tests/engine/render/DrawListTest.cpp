// The draw list's sort by global z: stable for ties, at sizes where the merge runs are
// uneven, and without touching a list already in order.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/DrawList.h"

using namespace tw;

namespace {

// Quads whose red channel is their position when added.
DrawList listOf(const std::vector<float>& zs) {
    DrawList list;
    for (size_t i = 0; i < zs.size(); ++i) {
        DrawQuad& q = list.add();
        q.globalZ = zs[i];
        q.v[0].color.r = static_cast<uint8_t>(i);
    }
    return list;
}

std::vector<int> order(const DrawList& list) {
    std::vector<int> out;
    for (auto& q : list.quads()) out.push_back(q.v[0].color.r);
    return out;
}

TEST(DrawListSort, EqualZKeepsTheOrderOfAdding) {
    struct Case {
        std::vector<float> zs;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {{}, {}},
        {{7}, {0}},
        {{1, 0}, {1, 0}},
        {{0, 0, 0}, {0, 1, 2}},
        {{5, 1, 5, 0, 1, 0, 5, 2, 2, 0, 1}, {3, 5, 9, 1, 4, 10, 7, 8, 0, 2, 6}},
        {{3, 3, 3, 3, 3, 0}, {5, 0, 1, 2, 3, 4}},
        {{1e9f, -1, 0, 4, 3, 0, 4, -1, 1e9f}, {1, 7, 2, 5, 4, 3, 6, 0, 8}},
    };
    for (const auto& c : cases) {
        DrawList list = listOf(c.zs);
        list.sortByGlobalZ();
        EXPECT_EQ(order(list), c.expected) << c.zs.size() << " quads";
        list.sortByGlobalZ();
        EXPECT_EQ(order(list), c.expected) << "sorting again changes nothing";
    }
}

TEST(DrawListSort, ALongListComesOutOrderedByZThenByAdding) {
    std::vector<float> zs;
    for (int i = 0; i < 200; ++i) zs.push_back(static_cast<float>((i * 7) % 5));
    DrawList list = listOf(zs);
    list.sortByGlobalZ();
    ASSERT_EQ(list.quads().size(), 200u);
    // 40 quads of each z from 0 to 4; within one z their positions rise.
    for (size_t k = 0; k < 200; ++k) {
        EXPECT_EQ(list.quads()[k].globalZ, static_cast<float>(k / 40)) << k;
        if (k % 40 != 0) {
            EXPECT_LT(list.quads()[k - 1].v[0].color.r, list.quads()[k].v[0].color.r) << k;
        }
    }
}

} // namespace
