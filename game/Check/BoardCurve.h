#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/reflect/ContentProblem.h"
#include "game/Check/BoardReport.h"

/// The difficulty curve of the house: each board's fewest moves in the order a walkthrough
/// (the demo's, which plays the whole house) first meets it. Boards it never meets follow, in
/// scene order.
class BoardCurve {
  public:
    struct Point {
        std::string path;
        int fewestMoves = 0;
        std::string move;
        /// False for a board the walkthrough never meets.
        bool met = true;
    };
    /// The boards of `report` in the walkthrough's order; a walkthrough that cannot be read
    /// leaves scene order.
    static std::vector<Point> Order(const BoardReport& report,
                                    const std::filesystem::path& walkthrough);
    /// One information line a point ("curve 3: 12 drags").
    static std::vector<engine::ContentProblem> Lines(const std::string& file,
                                                     const std::vector<Point>& curve);
    /// The curve as an SVG bar chart.
    static std::string Svg(const std::vector<Point>& curve);
};
