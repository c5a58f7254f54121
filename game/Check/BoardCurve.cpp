#include "game/Check/BoardCurve.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Object.h"

namespace {

// Every string in the walkthrough's steps, in order: object paths tapped and dragged, rooms
// waited for.
void Strings(const nlohmann::json& j, std::vector<std::string>& out) {
    if (j.is_string()) {
        out.push_back(j.get<std::string>());
    } else if (j.is_array() || j.is_object()) {
        // Arrays keep the order of the file, but nlohmann::json holds object keys sorted, so
        // strings inside one object come out by key name. The keys themselves are not collected.
        for (const auto& v : j) Strings(v, out);
    }
}

}  // namespace

std::vector<BoardCurve::Point> BoardCurve::Order(const BoardReport& report,
                                                 const std::filesystem::path& walkthrough) {
    std::vector<std::string> seen;
    // A file that cannot be opened throws nothing and leaves the list empty; the catch is for bad
    // JSON. Either way no room is found and the boards keep the report's order.
    try {
        std::ifstream in(walkthrough);
        if (in) {
            const nlohmann::json j = nlohmann::json::parse(in);
            // Indexing a const json with a missing key is undefined, so the key is tested first.
            if (j.contains("steps")) Strings(j["steps"], seen);
        }
    } catch (const nlohmann::json::exception&) {
        seen.clear();  // scene order; the walkthrough check reports the file
    }
    struct Entry {
        Point point;
        std::size_t at;
        std::size_t scene;
    };
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < report.measured.size(); ++i) {
        const BoardReport::Measure& m = report.measured[i];
        const std::string room = BoardReport::RoomOf(*m.board).Name();
        const std::string prefix = "Rooms/" + room + "/";
        // The largest index stands for a room never named: it sorts behind every real one and
        // gives met = false below.
        std::size_t at = std::numeric_limits<std::size_t>::max();
        // The slash ending each prefix keeps a room Hall from matching "Hall2/Door", while "Hall",
        // "Hall/Door" and "Rooms/Hall/Door" all match.
        for (std::size_t k = 0; k < seen.size(); ++k)
            if (seen[k] == room || seen[k].rfind(prefix, 0) == 0 ||
                seen[k].rfind(room + "/", 0) == 0) {
                at = k;
                break;
            }
        entries.push_back({{BoardReport::PathOf(*m.board), m.fewestMoves, m.move,
                            at != std::numeric_limits<std::size_t>::max()},
                           at,
                           i});
    }
    // Boards in one room share an index, so only a stable sort keeps them in report order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.at < b.at; });
    std::vector<Point> out;
    for (const Entry& e : entries) out.push_back(e.point);
    return out;
}

std::vector<engine::ContentProblem> BoardCurve::Lines(const std::string& file,
                                                      const std::vector<Point>& curve) {
    std::vector<engine::ContentProblem> lines;
    for (std::size_t i = 0; i < curve.size(); ++i)
        lines.push_back({file, 0, curve[i].path, "",
                         "curve " + std::to_string(i + 1) + ": " +
                             BoardReport::Count(curve[i].fewestMoves, curve[i].move) +
                             (curve[i].met ? "" : " (not met by the walkthrough)")});
    return lines;
}

std::string BoardCurve::Svg(const std::vector<Point>& curve) {
    const int bar = 34, gap = 8, left = 60, top = 50, height = 360, bottom = 190;
    // Starting from 1 avoids a division by zero when every board measures 0.
    int most = 1;
    for (const Point& p : curve) most = std::max(most, p.fewestMoves);
    const int width = left + static_cast<int>(curve.size()) * (bar + gap) + 90;
    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\""
      << top + height + bottom << "\" font-family=\"sans-serif\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"#1C1A22\"/>\n"
      << "<text x=\"" << left << "\" y=\"30\" fill=\"#F1E6CF\" font-size=\"20\">"
      << "The house's boards in the order the demo meets them: fewest moves</text>\n";
    // With most = 12 the step is 2; with most = 3 the division gives 0, and without the max the
    // loop would never end.
    for (int v = 0; v <= most; v += std::max(1, most / 5)) {
        // SVG's y grows downwards, so heights are taken from the base line: with most = 12, v = 6
        // lands at 50 + 360 - 180 = 230.
        const int y = top + height - v * height / most;
        s << "<line x1=\"" << left - 4 << "\" y1=\"" << y << "\" x2=\"" << width - 10 << "\" y2=\""
          << y << "\" stroke=\"#3A3644\"/>\n"
          << "<text x=\"" << left - 8 << "\" y=\"" << y + 5
          << "\" fill=\"#B8AC96\" font-size=\"14\" text-anchor=\"end\">" << v << "</text>\n";
    }
    for (std::size_t i = 0; i < curve.size(); ++i) {
        const Point& p = curve[i];
        const int x = left + static_cast<int>(i) * (bar + gap);
        const int h = p.fewestMoves * height / most;
        s << "<rect x=\"" << x << "\" y=\"" << top + height - h << "\" width=\"" << bar
          << "\" height=\"" << h << "\" fill=\"" << (p.met ? "#E0B95A" : "#6A6050") << "\"/>\n"
          << "<text x=\"" << x + bar / 2 << "\" y=\"" << top + height - h - 6
          << "\" fill=\"#F1E6CF\" font-size=\"13\" text-anchor=\"middle\">" << p.fewestMoves
          << "</text>\n";
        std::string name = p.path.rfind("Rooms/", 0) == 0 ? p.path.substr(6) : p.path;
        s << "<text transform=\"translate(" << x + bar / 2 + 5 << "," << top + height + 10
          << ") rotate(60)\" fill=\"#D8CCAE\" font-size=\"13\">" << name << " (" << p.move
          << ")</text>\n";
    }
    s << "</svg>\n";
    return s.str();
}
