#pragma once

#include <vector>

#include "engine/core/Vec3.h"

/// The moves of a Puzzle43 level in whole cells: a brick marks its whole rectangle and slides
/// along either axis over cells free for every row or column it covers. The level and its
/// bricks play by these, and so does the solvability search.
class Puzzle43Rules {
  public:
    /// A brick's rectangle: origin cell, width and height (each at least 1).
    struct Rect {
        int x = 0;
        int y = 0;
        int width = 1;
        int height = 1;
    };
    /// How far a brick's origin may go on each axis.
    struct Limits {
        int minX = 0;
        int maxX = 0;
        int minY = 0;
        int maxY = 0;
    };
    /// Occupancy, indexed [x][y].
    using Grid = std::vector<std::vector<bool>>;

    static Grid EmptyGrid(int width, int height);
    /// Marks the rectangle; cells off the grid are left alone.
    static void Mark(Grid& grid, const Rect& brick);
    /// Off the grid or taken.
    static bool IsBlocked(const Grid& grid, int width, int height, int x, int y);
    /// Steps left from x while the cell to the left is free: the last start reached.
    static int MinX(const Grid& grid, int width, int height, int x, int y);
    /// The first blocked column at or beyond x + brickWidth, minus brickWidth.
    static int MaxX(const Grid& grid, int width, int height, int x, int y, int brickWidth);
    static int MinY(const Grid& grid, int width, int height, int x, int y);
    static int MaxY(const Grid& grid, int width, int height, int x, int y, int brickHeight);
    /// The tightest per-row x limits and per-column y limits of the brick.
    static Limits LimitsOf(const Grid& grid, int width, int height, const Rect& brick);
    /// The target brick on the exit: closer than 0.2 (local positions).
    static bool IsOnExit(const engine::Vec3& brick, const engine::Vec3& exit);
};
