#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tw {

// A frame's damage on a grid of square tiles, joined into few rectangles that do not
// overlap: each run of marked tiles along a row, together with the same run on the rows
// below it. The renderers redraw those rectangles. A steady frame allocates nothing: the
// cells are kept from frame to frame.
class TileGrid {
public:
    // Tiles of `tile` pixels over w x h pixels, none marked.
    void reset(int w, int h, int tile);
    // Marks the tiles that meet pixels x0..x1-1, y0..y1-1 (from the grid's top left).
    void mark(int x0, int y0, int x1, int y1);
    int marked() const { return marked_; }
    int tiles() const { return cols_ * rows_; }
    int tileSize() const { return tile_; }

    // Calls out(x0, y0, x1, y1) for each joined rectangle, in tiles (x1, y1 past its end),
    // top rows first.
    template <class Out>
    void join(Out&& out) {
        for (int y = 0; y < rows_; ++y)
            for (int x = 0; x < cols_;) {
                if (cell(x, y) != kMarked) {
                    ++x;
                    continue;
                }
                int end = x;
                while (end < cols_ && cell(end, y) == kMarked) ++end;
                int below = y + 1;
                while (below < rows_ && sameRun(x, end, below)) ++below;
                for (int row = y; row < below; ++row)
                    for (int k = x; k < end; ++k) cell(k, row) = kTaken;
                out(x, y, end, below);
                x = end;
            }
    }

private:
    static constexpr uint8_t kMarked = 1, kTaken = 2;
    uint8_t& cell(int x, int y) { return cells_[static_cast<std::size_t>(y) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(x)]; }
    // Row `row` has marked tiles x..end-1 and no marked tile just beside them.
    bool sameRun(int x, int end, int row);

    int cols_ = 0, rows_ = 0, tile_ = 1, marked_ = 0;
    std::vector<uint8_t> cells_;
};

} // namespace tw
