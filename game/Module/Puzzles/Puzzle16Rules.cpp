/*
 * Does the grid arithmetic of a sliding-block board on plain data: it builds an empty grid, marks
 * bricks, tells whether a cell is blocked and finds how far a brick can slide. Cell accesses are
 * checked against the given size and the real vector sizes, so a mismatch between them never reads
 * or writes out of range.
 */
#include "game/Module/Puzzles/Puzzle16Rules.h"

#include <algorithm>

#include "game/Module/Password.h"

namespace {

constexpr float kExitReach = 0.5f;

}  // namespace

int Puzzle16Rules::Brick::Length() const {
    // At least 1, so a brick without a run still takes up one cell when Limits measures its slide.
    return std::max(Horizontal() ? runX : runY, 1);
}

Puzzle16Rules::Grid Puzzle16Rules::EmptyGrid(int width, int height) {
    const int w = width > 0 ? width : 0;
    const int h = height > 0 ? height : 0;
    return Grid(static_cast<std::size_t>(w), std::vector<bool>(static_cast<std::size_t>(h), false));
}

namespace {

void MarkCell(Puzzle16Rules::Grid& grid, int width, int height, int x, int y) {
    // A brick authored partly off the board marks only the cells that exist.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    if (static_cast<std::size_t>(x) >= grid.size()) return;
    auto& column = grid[static_cast<std::size_t>(x)];
    if (static_cast<std::size_t>(y) < column.size()) column[static_cast<std::size_t>(y)] = true;
}

}  // namespace

void Puzzle16Rules::Mark(Grid& grid, int width, int height, const Brick& brick) {
    // Both runs start at the brick's own cell, and a run of 0 marks nothing. A brick at (2, 1)
    // with runX 3 and runY 1 marks (2, 1), (3, 1) and (4, 1).
    for (int i = 0; i < brick.runX; ++i) MarkCell(grid, width, height, brick.x + i, brick.y);
    for (int j = 0; j < brick.runY; ++j) MarkCell(grid, width, height, brick.x, brick.y + j);
}

bool Puzzle16Rules::IsBlocked(const Grid& grid, int width, int height, int x, int y,
                              const Brick* brick) {
    // Cells off the board count as blocked, which also guarantees that the loops in Limits end.
    if (x < 0 || y < 0 || x >= width || y >= height) return true;
    if (brick && brick->Horizontal() && x > brick->areaToX) return true;
    if (brick && !brick->Horizontal() && y > brick->areaToY) return true;
    if (static_cast<std::size_t>(x) >= grid.size()) return true;
    const auto& column = grid[static_cast<std::size_t>(x)];
    return static_cast<std::size_t>(y) >= column.size() || column[static_cast<std::size_t>(y)];
}

std::pair<int, int> Puzzle16Rules::Limits(const Grid& grid, int width, int height,
                                          const Brick& brick) {
    // The scans start just outside the brick, so its own marks do not stop it. The upper scan ends
    // on the first blocked cell, and subtracting the length turns that into the last starting
    // cell. On a board 8 wide, a brick of length 2 at x = 2 with only cell 6 taken beyond it and
    // no tighter area limit gets min 0 and max 6, so {0, 4}.
    const int n = brick.Length();
    if (brick.Horizontal()) {
        int min = brick.x;
        while (!IsBlocked(grid, width, height, min - 1, brick.y, &brick)) --min;
        int max = brick.x + n;
        while (!IsBlocked(grid, width, height, max, brick.y, &brick)) ++max;
        return {min, max - n};
    }
    int min = brick.y;
    while (!IsBlocked(grid, width, height, brick.x, min - 1, &brick)) --min;
    int max = brick.y + n;
    while (!IsBlocked(grid, width, height, brick.x, max, &brick)) ++max;
    return {min, max - n};
}

bool Puzzle16Rules::IsAtExit(const engine::Vec3& brick, const engine::Vec3& exit) {
    return Password::Distance(brick, exit) < kExitReach;
}
