/*
 * Keeps one byte per tile: reset sizes the grid, mark sets the bytes a damaged area meets, and
 * join in the header grows rectangles downwards while sameRun agrees.
 */
#include "engine/render/TileGrid.h"

#include <algorithm>

namespace tw {

void TileGrid::reset(int w, int h, int tile) {
    tile_ = std::max(1, tile);
    // Rounds up so that a partial edge tile counts: 100 pixels in tiles of 32 give (100 + 31) / 32
    // = 4.
    cols_ = w > 0 ? (w + tile_ - 1) / tile_ : 0;
    rows_ = h > 0 ? (h + tile_ - 1) / tile_ : 0;
    cells_.assign(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_), 0);
    marked_ = 0;
}

void TileGrid::mark(int x0, int y0, int x1, int y1) {
    if (x1 <= x0 || y1 <= y0) return;  // damages nothing
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    for (int y = y0 / tile_; y < rows_ && y * tile_ < y1; ++y)
        for (int x = x0 / tile_; x < cols_ && x * tile_ < x1; ++x)
            if (!cell(x, y)) {
                cell(x, y) = kMarked;
                ++marked_;
            }
}

bool TileGrid::sameRun(int x, int end, int row) {
    for (int k = x; k < end; ++k)
        if (cell(k, row) != kMarked) return false;
    // A wider run must not match, or join would split it and leave pieces over.
    return (x == 0 || cell(x - 1, row) != kMarked) && (end == cols_ || cell(end, row) != kMarked);
}

} // namespace tw
