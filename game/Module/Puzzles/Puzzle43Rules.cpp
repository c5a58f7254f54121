/*
 * Works out where a brick may slide from an occupancy grid and the brick's rectangle. The caller
 * marks the bricks with Mark, then LimitsOf scans outward from the brick's edges, row by row and
 * column by column, with IsBlocked ending each scan. No state is kept between calls, so the limits
 * are only as fresh as the grid passed in.
 */
#include "game/Module/Puzzles/Puzzle43Rules.h"

#include <algorithm>
#include <limits>

#include "game/Module/Password.h"

namespace {

constexpr float kOnExit = 0.2f;

}  // namespace

Puzzle43Rules::Grid Puzzle43Rules::EmptyGrid(int width, int height) {
    const int w = width > 0 ? width : 0;
    const int h = height > 0 ? height : 0;
    return Grid(static_cast<std::size_t>(w), std::vector<bool>(static_cast<std::size_t>(h), false));
}

void Puzzle43Rules::Mark(Grid& grid, const Rect& brick) {
    for (int x = brick.x; x < brick.x + brick.width; ++x) {
        for (int y = brick.y; y < brick.y + brick.height; ++y) {
            // A brick authored partly off the board marks only the cells that exist.
            if (x < 0 || y < 0 || x >= static_cast<int>(grid.size())) continue;
            auto& column = grid[static_cast<std::size_t>(x)];
            if (y < static_cast<int>(column.size())) column[static_cast<std::size_t>(y)] = true;
        }
    }
}

bool Puzzle43Rules::IsBlocked(const Grid& grid, int width, int height, int x, int y) {
    // The stated size and the real grid are tested separately, so a grid smaller than width by
    // height reads as blocked instead of out of range.
    if (x < 0 || y < 0 || x >= width || y >= height) return true;
    if (x >= static_cast<int>(grid.size())) return true;
    const auto& column = grid[static_cast<std::size_t>(x)];
    return y >= static_cast<int>(column.size()) || column[static_cast<std::size_t>(y)];
}

int Puzzle43Rules::MinX(const Grid& grid, int width, int height, int x, int y) {
    while (!IsBlocked(grid, width, height, x - 1, y)) --x;
    return x;
}

int Puzzle43Rules::MaxX(const Grid& grid, int width, int height, int x, int y, int brickWidth) {
    // Scanning starts just past the brick, so its own marks do not stop it. A brick 2 wide at x 1
    // with column 6 taken starts at 3, stops at 6 and returns 4, covering columns 4 and 5.
    int end = x + brickWidth;
    while (!IsBlocked(grid, width, height, end, y)) ++end;
    return end - brickWidth;
}

int Puzzle43Rules::MinY(const Grid& grid, int width, int height, int x, int y) {
    while (!IsBlocked(grid, width, height, x, y - 1)) --y;
    return y;
}

int Puzzle43Rules::MaxY(const Grid& grid, int width, int height, int x, int y, int brickHeight) {
    int end = y + brickHeight;
    while (!IsBlocked(grid, width, height, x, end)) ++end;
    return end - brickHeight;
}

Puzzle43Rules::Limits Puzzle43Rules::LimitsOf(const Grid& grid, int width, int height,
                                              const Rect& brick) {
    // The widest possible range, so the first row and column scanned always replace it.
    Limits l{std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
             std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    for (int y = brick.y; y < brick.y + brick.height; ++y) {
        // The tightest row wins: if one row allows going back to 0 and another only to 2, minX is
        // 2.
        l.minX = std::max(l.minX, MinX(grid, width, height, brick.x, y));
        l.maxX = std::min(l.maxX, MaxX(grid, width, height, brick.x, y, brick.width));
    }
    for (int x = brick.x; x < brick.x + brick.width; ++x) {
        l.minY = std::max(l.minY, MinY(grid, width, height, x, brick.y));
        l.maxY = std::min(l.maxY, MaxY(grid, width, height, x, brick.y, brick.height));
    }
    return l;
}

bool Puzzle43Rules::IsOnExit(const engine::Vec3& brick, const engine::Vec3& exit) {
    return Password::Distance(brick, exit) < kOnExit;
}
