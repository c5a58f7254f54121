#include <gtest/gtest.h>

#include <filesystem>

#include "engine/content/AssetLibrary.h"
#include "engine/content/SceneLoader.h"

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
    std::vector<engine::ContentProblem> asset;
    EXPECT_FALSE(assets.Load("deep_data.json", asset));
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
        ASSERT_EQ(c.problems.size(), 1u) << engine::ProblemLines(c.problems)[0];
        EXPECT_NE(c.problems[0].Text().find(c.says), std::string::npos) << c.problems[0].Text();
    }
    // The include chain is reported where the limit is crossed, in the included file.
    EXPECT_EQ(cases[2].problems[0].file, "scenes/Deep/Half.json");
}

}  // namespace
}  // namespace content_test
