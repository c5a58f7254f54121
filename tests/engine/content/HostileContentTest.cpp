/*
 * Feeds the readers content that nests too deeply, holds NUL bytes or leads out of its folder, and
 * expects one precise problem for each instead of a crash or a flood of lines. The first test
 * reads fixtures from the source tree; the second builds its folder in a scratch directory, where
 * it can add links. Both collect problems in a table first and then compare them in a loop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/content/AssetLibrary.h"
#include "engine/content/ContentChecker.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/World.h"
#include "support/HostileContent.h"

namespace content_test {
namespace {

const std::filesystem::path kHostile =
    std::filesystem::path(KEYHOLE_SOURCE_DIR) / "tests/engine/content/fixtures/hostile";

// Each deep file is one problem line, whichever reader meets it and however deep it goes.
TEST(HostileContent, DeepScenesTemplatesIncludesAndAssetsAreOneProblemEach) {
    engine::AssetLibrary assets(kHostile / "assets");
    engine::SceneLoader loader(kHostile, assets);
    struct Case {
        std::vector<engine::ContentProblem> problems;
        const char* says;
    };
    // Filled before the table is built, because the table copies this list; loading the asset
    // later would leave its row empty.
    std::vector<engine::ContentProblem> asset;
    EXPECT_FALSE(assets.Load("deep_data.json", asset));
    // Two limits are at work: 128 levels of arrays and objects within one file, and 64 levels of
    // objects, counted across includes. The row for DeepIncludes must stay third, since the check
    // after the loop picks it by index 2.
    const Case cases[] = {
        {loader.CheckScene("DeepValue"), "scenes/DeepValue.json: nested deeper than 128"},
        {loader.CheckScene("DeepChildren"), "scenes/DeepChildren.json: nested deeper than 128"},
        {loader.CheckScene("DeepIncludes"), "objects nest deeper than 64 levels"},
        {loader.CheckTemplate("DeepTemplate"),
         "templates/DeepTemplate.json: nested deeper than 128"},
        {asset, "assets/deep_data.json: nested deeper than 128"},
        {loader.CheckScene("NulTail"), "scenes/NulTail.json:1: malformed JSON: a NUL byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        // Exactly one problem is wanted, so a reader that reports again at each level on its way
        // out fails here.
        ASSERT_EQ(c.problems.size(), 1u) << engine::ProblemLines(c.problems)[0];
        EXPECT_NE(c.problems[0].Text().find(c.says), std::string::npos) << c.problems[0].Text();
    }
    // The include chain is reported where the limit is crossed, in the included file.
    EXPECT_EQ(cases[2].problems[0].file, "scenes/Deep/Half.json");
}

// Links and paths that lead out of the content folder are refused where they are read.
TEST(HostileContent, NothingOutsideTheContentFolderIsRead) {
    testing_support::ScratchFolder scratch;
    // The returned folder is used until the end of the test, so `scratch` has to stay in scope
    // that long.
    const std::filesystem::path dir = testing_support::MakeHostileContent(scratch);
    engine::AssetLibrary assets(dir / "assets");
    engine::SceneLoader loader(dir, assets);
    // Expects the load to fail and returns its problems. Each call starts with a new list, so one
    // path's problems are not counted against another.
    auto load = [&](const std::string& path) {
        std::vector<engine::ContentProblem> problems;
        EXPECT_FALSE(assets.Load(path, problems)) << path;
        return problems;
    };
    struct Case {
        std::vector<engine::ContentProblem> problems;
        const char* says;
    };
    // The rows cover links to files, a link to a folder in the middle of an include path, and
    // picture paths inside asset files. A problem is filed under the file that asked:
    // UsesLinkedFolder.json is named first, and the refused scenes/House/Room.json follows in
    // brackets. For NulAsset the expected text holds the four characters \x00, not the byte
    // itself.
    const Case cases[] = {
        {loader.CheckScene("Linked"),
         "scenes/Linked.json: scene file not read: it is a link that leads outside the content "
         "folder"},
        {loader.CheckScene("UsesLinkedFolder"),
         "scenes/UsesLinkedFolder.json: field 'include': include 'House/Room' not read "
         "(scenes/House/Room.json): it is a link that leads outside the content folder"},
        {loader.CheckTemplate("Linked"),
         "field 'template': template 'Linked' not read (templates/Linked.json): it is a link"},
        {load("linked.png"), "assets/linked.png: asset file not read: it is a link"},
        {load("escape/absolute.json"),
         "assets/escape/absolute.json: field 'image': picture not read: picture paths are "
         "relative"},
        {load("escape/up.json"),
         "assets/escape/up.json: field 'image': picture not read: it lies outside the content "
         "folder"},
        {loader.CheckScene("NulAsset"),
         "asset paths may not hold control characters: 'a\\x00b.png'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        ASSERT_EQ(c.problems.size(), 1u) << engine::ProblemLines(c.problems)[0];
        // Searches for a part of the text, since some rows give only the start of the reason, such
        // as "it is a link".
        EXPECT_NE(c.problems[0].Text().find(c.says), std::string::npos) << c.problems[0].Text();
        // A raw NUL would cut the message short wherever it is printed as a C string.
        EXPECT_EQ(c.problems[0].Text().find('\0'), std::string::npos);
    }
    // Loading into a world must refuse the same link that CheckScene refused, again with a single
    // problem.
    engine::World world;
    std::vector<engine::ContentProblem> loadProblems;
    EXPECT_FALSE(loader.LoadScene("Linked", world, &loadProblems));
    EXPECT_EQ(loadProblems.size(), 1u);

    // A link that stays inside is followed.
    std::filesystem::create_symlink("pictures/good.png", dir / "assets/alias.png");
    // The link's target is relative to the link's own folder, so alias.png leads to
    // assets/pictures/good.png, which is inside. A list of its own shows that this load adds no
    // problems.
    std::vector<engine::ContentProblem> inside;
    EXPECT_TRUE(assets.Load("alias.png", inside));
    EXPECT_TRUE(inside.empty());

    // The checker also names a linked folder nothing reads through.
    const auto all = engine::ProblemLines(engine::ContentChecker::Run(dir));
    // Compares whole lines, unlike the searches above. Only the presence of this line is tested,
    // as the same run also meets the folder's other bad files.
    EXPECT_NE(std::find(all.begin(), all.end(),
                        "scenes/House: folder not read: it is a link that leads outside the "
                        "content folder"),
              all.end());
}

}  // namespace
}  // namespace content_test
