/*
 * Runs the content checker over the repository's own content, over a scratch folder with planted
 * mistakes and over a path that does not exist, then compares the problems it returns as text. The
 * scratch test also registers a check of its own, which has to happen before the run that is meant
 * to include it.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentChecker.h"
#include "tests/support/ScratchFolder.h"

namespace content_test {
namespace {

// An empty list gives an empty string; otherwise each problem line ends in a newline, so the
// result serves both substring searches and failure messages.
std::string Joined(const std::vector<engine::ContentProblem>& problems) {
    std::string out;
    for (const auto& l : engine::ProblemLines(problems)) out += l + "\n";
    return out;
}

TEST(ContentChecker, TheRepositoryContentIsClean) {
    auto problems =
        engine::ContentChecker::Run(std::filesystem::path(KEYHOLE_SOURCE_DIR) / "content");
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST(ContentChecker, FindsProblemsInScenesTemplatesAndAssetsAndRunsRegisteredChecks) {
    testing_support::ScratchFolder f;
    f.Write("scenes/Good.json", R"({"objects": [ { "include": "Good/Part" } ]})");
    // An include in a subfolder is checked through its scene, not as a scene of its own.
    f.Write("scenes/Good/Part.json", R"({"objects": [ { "name": "P" } ]})");
    f.Write("scenes/Bad.json", R"({"objects": [ { "name": "D", "transfrom": {} } ]})");
    f.Write("templates/T.json",
            R"({"object": { "name": "T", "components": [ {"type": "Nope"} ] }})");
    f.Write("assets/s/Click.json", R"({"tone": {"frequency": 440}})");
    f.Write("assets/README.md", "notes are skipped");
    std::vector<std::string> seen;
    engine::ContentChecker::Register(
        "test: scene names",
        [&](const engine::ContentCheckContext& c, std::vector<engine::ContentProblem>& out) {
            seen = c.sceneNames;
            out.push_back({"scenes", 0, "", "", "a game-level problem"});
        });
    // The registered check holds `seen` by reference, and `seen` dies with this test. The same
    // name is therefore registered again after the run, with a check that captures nothing.
    auto problems = engine::ContentChecker::Run(f.Path());
    engine::ContentChecker::Register("test: scene names", [](auto&, auto&) {});
    std::string all = Joined(problems);
    // Sorted by name, not by order of writing: Good.json was written first but comes second.
    EXPECT_EQ(seen, (std::vector<std::string>{"Bad", "Good"}));
    for (const char* part :
         {"scenes/Bad.json: object 'D': field 'transfrom': unknown field of an object",
          "templates/T.json: object 'T': field 'components[0].type': unknown component type 'Nope'",
          "assets/s/Click.json: field 'tone.length': missing", "scenes: a game-level problem"})
        EXPECT_NE(all.find(part), std::string::npos) << part << "\n" << all;
    // Three faulty files plus the registered check make four. A complaint about README.md or
    // Good/Part.json would make it five.
    EXPECT_EQ(engine::ProblemLines(problems).size(), 4u) << all;
    auto names = engine::ContentChecker::CheckNames();
    // Only the first three names are compared, because registered checks such as the one above add
    // to the list.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
              (std::vector<std::string>{"scenes", "templates", "assets"}));
}

TEST(ContentChecker, AMissingFolderIsAProblem) {
    auto problems = engine::ContentChecker::Run("/nonexistent/content");
    // An assertion rather than an expectation, since the next line reads element 0.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].Text().find("not a content folder"), std::string::npos);
}

}  // namespace
}  // namespace content_test
