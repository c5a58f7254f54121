// keyhole-check [DIR]: checks every scene, template and asset of a content folder.
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <string>

#include "app/CommandLine.h"
#include "engine/content/ContentChecker.h"
#include "engine/content/ContentLocator.h"
#include "engine/core/Log.h"
#include "engine/reflect/ContentProblem.h"
#include "game/Check/BoardCheck.h"
#include "game/Check/ProgressCheck.h"

// Once the options are read, the exit status is 0 only when the content run found no problems.
// Warnings never change it, while a missing folder or a chart that cannot be written also gives 1.
int main(int argc, char** argv) {
    CLI::App app{"Checks the scenes and assets of a content folder"};
    CommandLine line(app, "keyhole-check");
    line.ExtraArgumentHint(" (keyhole-check takes one content folder)");
    std::string dir;
    CLI::Option* given = app.add_option(
        "dir", dir, "Content folder (default: the one next to the program, else the build's)");
    // Both spellings fill the same variable, so giving them together is refused rather than
    // letting one win.
    app.add_option("--content", dir, "Content folder, as DIR")->excludes(given);
    bool boards = false;
    app.add_flag("--boards", boards, "Also list the fewest moves of every puzzle board");
    std::string curveSvg;
    app.add_option("--curve-svg", curveSvg,
                   "Also write the house's curve (its boards' fewest moves in the demo's order) as "
                   "an SVG chart to this file");
    bool noProgress = false;
    app.add_flag("--no-progress", noProgress,
                 "Skip the walk of the house's progress (dead ends, items never obtained ...)");
    // A negative result means carry on; zero or more is the exit status to return at once.
    if (const int exit = line.Parse(argc, argv); exit >= 0) return exit;
    // Set ahead of the content run, as switching it afterwards could not undo a walk already made.
    ProgressCheck::Enabled(!noProgress);
    if (dir.empty()) {
        const engine::ContentLocator::Result found = engine::ContentLocator::Find();
        if (found.directory.empty()) {
            std::cerr << engine::ContentLocator::NotFoundLine("keyhole-check", found) << "\n";
            return 1;
        }
        dir = found.directory.string();
    }
    // Problems are the output; the loaders' own log lines would repeat them.
    engine::Log::SetPlatformSinkEnabled(false);
    // Has to come before the BoardCheck and ProgressCheck queries below: they are given no folder
    // and rely on what this run left behind.
    auto lines = engine::ProblemLines(engine::ContentChecker::Run(dir));
    for (const std::string& line : lines) std::cout << line << "\n";
    if (boards) {
        for (const std::string& line : engine::ProblemLines(BoardCheck::Information()))
            std::cout << line << "\n";
        for (const std::string& line : engine::ProblemLines(BoardCheck::Warnings()))
            std::cerr << "warning: " << line << "\n";
    }
    if (!curveSvg.empty()) {
        std::ofstream out(curveSvg);
        out << BoardCurve::Svg(BoardCheck::Curve());
        // A stream that failed to open stays failed through the write, so this test catches that
        // too. Returning here skips the progress warnings and the closing count.
        if (!out) {
            std::cerr << "keyhole-check: cannot write " << curveSvg << "\n";
            return 1;
        }
    }
    for (const std::string& line : engine::ProblemLines(ProgressCheck::Warnings()))
        std::cerr << "warning: " << line << "\n";
    if (lines.empty()) {
        std::cerr << "keyhole-check: " << dir << ": no problems\n";
        return 0;
    }
    // The count goes to standard error, which leaves standard output to the problem lines and the
    // board list.
    std::cerr << "keyhole-check: " << lines.size() << " problem" << (lines.size() == 1 ? "" : "s")
              << "\n";
    return 1;
}
