// Damage on a grid of tiles, joined into rectangles: they cover the marked tiles, each
// exactly once, and no other.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/TileGrid.h"

using namespace tw;

namespace {

struct Box {
    int x0, y0, x1, y1;
    bool operator==(const Box&) const = default;
};

TEST(TileGrid, JoinsMarkedTilesIntoRectanglesThatCoverEachOnce) {
    // A 10 x 6 grid of 16-pixel tiles over 150 x 90 pixels (the last column and row short).
    TileGrid grid;
    grid.reset(150, 90, 16);
    EXPECT_EQ(grid.tiles(), 60);
    grid.mark(0, 0, 33, 20);      // tiles 0..2 x 0..1
    grid.mark(16, 20, 48, 48);    // tiles 1..2 x 1..2: meets the first
    grid.mark(145, 85, 400, 400);  // the last tile, the rest off the grid
    grid.mark(70, 70, 70, 80);    // no width: nothing
    grid.mark(-30, 60, 5, 64);    // held at the left edge: tile 0 x 3
    EXPECT_EQ(grid.marked(), 6 + 2 + 1 + 1);

    std::vector<Box> boxes;
    grid.join([&](int x0, int y0, int x1, int y1) { boxes.push_back({x0, y0, x1, y1}); });
    // The first two rows' runs are the same and join; the third's is narrower.
    const std::vector<Box> want = {{0, 0, 3, 2}, {1, 2, 3, 3}, {0, 3, 1, 4}, {9, 5, 10, 6}};
    EXPECT_EQ(boxes, want);

    std::vector<int> covered(60, 0);
    for (const Box& b : boxes)
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x) ++covered[static_cast<size_t>(y) * 10 + x];
    int once = 0;
    for (int c : covered) {
        EXPECT_LE(c, 1);
        once += c;
    }
    EXPECT_EQ(once, grid.marked());

    grid.reset(150, 90, 16);  // a new frame starts with nothing marked
    int joined = 0;
    grid.join([&](int, int, int, int) { ++joined; });
    EXPECT_EQ(joined, 0);
    EXPECT_EQ(grid.marked(), 0);
}

} // namespace
