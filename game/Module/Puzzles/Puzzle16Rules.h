#pragma once

#include <utility>
#include <vector>

#include "engine/core/Vec3.h"

/// The moves of a Puzzle16 board in whole cells: what a brick marks, what blocks it and how far
/// it may slide. The board and its bricks play by these, and so does the solvability search.
class Puzzle16Rules {
  public:
    /// A brick on the grid: its origin cell, the runs it marks along x and y (whole cells of
    /// its authored size) and the highest column/row it may cover.
    struct Brick {
        int x = 0;
        int y = 0;
        int runX = 0;
        int runY = 0;
        int areaToX = 7;
        int areaToY = 5;

        bool Horizontal() const { return runX > 0; }
        /// The length used when sliding: its run along its axis, at least one cell.
        int Length() const;
    };
    /// Occupancy, indexed [x][y].
    using Grid = std::vector<std::vector<bool>>;

    /// A free grid; a size below one cell gives an empty one, where every cell is blocked.
    static Grid EmptyGrid(int width, int height);
    /// Marks the brick's runs; cells off the grid are left alone.
    static void Mark(Grid& grid, int width, int height, const Brick& brick);
    /// Off the grid, past the brick's area (when a brick is given), or taken.
    static bool IsBlocked(const Grid& grid, int width, int height, int x, int y,
                          const Brick* brick);
    /// The lowest and highest origin along the brick's axis over free cells; the scans start
    /// outside the brick's own cells, so the first never exceeds the second.
    static std::pair<int, int> Limits(const Grid& grid, int width, int height, const Brick& brick);
    /// The yellow brick on the exit: closer than 0.5 (world positions).
    static bool IsAtExit(const engine::Vec3& brick, const engine::Vec3& exit);
};
