/*
 * Holds JsonTree to the behaviour of nlohmann::json and of JsonFile, the reader that builds a
 * whole document. Valid texts are parsed by both the tree and the library and must give equal
 * values; texts that are malformed, too deep or hold a NUL must fail in the tree and in JsonFile
 * with word-for-word the same problem. A last test covers node accessors used on the wrong kind of
 * value.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/content/JsonFile.h"
#include "engine/content/JsonTree.h"

namespace content_test {
namespace {

using engine::ContentProblem;
using engine::JsonTree;
using nlohmann::json;

// The tree's walk, rebuilt as a json value through Size/KeyAt/At alone.
json Walk(const JsonTree::Node& n) {
    if (n.IsObject()) {
        json out = json::object();
        std::string last;
        for (std::size_t i = 0; i < n.Size(); ++i) {
            // Keys come in the order nlohmann::json iterates them: sorted, each once.
            if (i > 0) {
                // Strictly less, so a key that turns up twice fails as well as one out of order.
                EXPECT_LT(last, n.KeyAt(i));
            }
            last = n.KeyAt(i);
            // Compares addresses, not values: looking a key up must lead to the very node that its
            // index gives.
            EXPECT_EQ(n.Find(n.KeyAt(i)), &n.At(i));
            out[n.KeyAt(i)] = Walk(n.At(i));
        }
        return out;
    }
    if (n.IsArray()) {
        json out = json::array();
        for (std::size_t i = 0; i < n.Size(); ++i) out.push_back(Walk(n.At(i)));
        return out;
    }
    // Only scalars get here, so a container's own Json() cannot hide a fault in the walk.
    return n.Json();
}

TEST(JsonTreeTest, ReadsWhatTheLibrarysDocumentReads) {
    // The long object has 19 entries in falling order with "i" given twice, so the walk must yield
    // 18 keys, starting with "i" at 18. The number 18446744073709551615 is the largest unsigned
    // 64-bit value; reading it as signed or as a double would change it.
    const char* cases[] = {
        R"({"objects": []})",
        R"({"b": 1, "a": [1, 2.5, -3, true, null, "x"], "c": {"z": {}, "y": [[]]}})",
        R"({"k": 1, "k": 2, "j": {"k": "first", "k": "second"}})",  // the last repeat wins
        R"({"z": 0, "y": 1, "x": 2, "w": 3, "v": 4, "u": 5, "t": 6, "s": 7, "r": 8, "q": 9,
            "p": 10, "o": 11, "n": 12, "m": 13, "l": 14, "k": 15, "j": 16, "i": 17, "i": 18})",
        "// a comment\n{ /* inside */ \"a\": \"\\u00e9\\n\", \"big\": 18446744073709551615 }",
        "[1, {\"a\": [2, {\"b\": 3}]}]",
        "\"alone\"",
        "42",
    };
    for (const char* text : cases) {
        std::vector<ContentProblem> problems;
        auto tree = JsonTree::Parse(text, "t.json", problems);
        ASSERT_TRUE(tree) << text;
        EXPECT_TRUE(problems.empty()) << text;
        // The last two arguments let the library throw on bad text and skip comments; without the
        // latter, the case with comments would throw here.
        const json expected = json::parse(text, nullptr, true, true);
        EXPECT_EQ(Walk(tree->Root()), expected) << text;
        EXPECT_EQ(tree->Root().Json(), expected) << text;
        EXPECT_EQ(tree->Root().Json(), expected) << "kept, asked twice: " << text;
    }
}

TEST(JsonTreeTest, MalformedTextGivesTheSameProblemAsTheDocumentParser) {
    // The fourth text breaks off on its fourth line, so the readers must also agree on the
    // position they report.
    const char* cases[] = {"",      "{",         "{\"a\": 1,}",      "{\n\"a\":\n  [1, 2\n}",
                           "[1] 2", "{\"a\" 1}", "{\"a\": \"\\x\"}", "\n\n/* open comment"};
    for (const char* text : cases) {
        // Two lists, so that each reader must report exactly one problem itself.
        std::vector<ContentProblem> viaTree, viaDocument;
        EXPECT_FALSE(JsonTree::Parse(text, "t.json", viaTree)) << text;
        EXPECT_FALSE(engine::JsonFile::Parse(text, "t.json", viaDocument)) << text;
        ASSERT_EQ(viaTree.size(), 1u) << text;
        ASSERT_EQ(viaDocument.size(), 1u) << text;
        EXPECT_EQ(viaTree[0].Text(), viaDocument[0].Text()) << text;
    }
}

// Nested(3) gives "[[[]]]". Nothing is put in the middle, so with "{\"a\":" as `open` the
// innermost object lacks a value.
std::string Nested(int depth, const std::string& open = "[", const std::string& close = "]") {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

TEST(JsonTreeTest, NestingUpToTheLimitIsReadAndDeeperIsOneProblemForBothReaders) {
    // The expected message below spells out 128, so a change to kMaxDepth needs a change there
    // too.
    const int limit = engine::JsonFile::kMaxDepth;
    const std::string atLimit = Nested(limit);
    std::vector<ContentProblem> problems;
    auto tree = JsonTree::Parse(atLimit, "t.json", problems);
    ASSERT_TRUE(tree) << problems[0].Text();
    EXPECT_EQ(tree->Root().Json(), json::parse(atLimit));
    // Adds to the same list as the tree did, so the check for emptiness covers both readers.
    EXPECT_TRUE(engine::JsonFile::Parse(atLimit, "t.json", problems));
    EXPECT_TRUE(problems.empty());

    // The depths are 129, 12000, 129 and 5001. In the third, one array surrounds 128 objects; the
    // last "{" is level 129 and comes before the place where a value is absent, so depth is the
    // problem to expect.
    const std::string deep[] = {Nested(limit + 1), Nested(12000),
                                Nested(limit, "{\"a\":", "}").insert(0, "[") + "]",
                                "{\"f\": " + Nested(5000) + "}"};
    for (const std::string& text : deep) {
        // Shortens the trace to 40 characters, since the longest text runs to 24000.
        SCOPED_TRACE(text.substr(0, 40));
        std::vector<ContentProblem> viaTree, viaDocument;
        EXPECT_FALSE(JsonTree::Parse(text, "t.json", viaTree));
        EXPECT_FALSE(engine::JsonFile::Parse(text, "t.json", viaDocument));
        ASSERT_EQ(viaTree.size(), 1u);
        ASSERT_EQ(viaDocument.size(), 1u);
        EXPECT_EQ(viaTree[0].Text(), "t.json: nested deeper than 128 levels of arrays and objects");
        EXPECT_EQ(viaDocument[0].Text(), viaTree[0].Text());
    }
}

// The library stops at a NUL byte as if the text ended there.
TEST(JsonTreeTest, ANulByteAnywhereIsMalformed) {
    using namespace std::string_literals;
    // The s suffix keeps the full length; a string made from a plain literal would end at the
    // first NUL. The byte sits between two objects, after the final newline and inside a string.
    const std::string cases[] = {"{\"a\": 1}\0{\"b\": 2}"s, "{\"a\": 1}\n\0"s,
                                 "{\"a\": \"x\0y\"}"s};
    for (const std::string& text : cases) {
        std::vector<ContentProblem> viaTree, viaDocument;
        EXPECT_FALSE(JsonTree::Parse(text, "t.json", viaTree));
        EXPECT_FALSE(engine::JsonFile::Parse(text, "t.json", viaDocument));
        ASSERT_EQ(viaTree.size(), 1u);
        // Checked by content as well, because two readers giving the same wrong message would pass
        // the comparison below.
        EXPECT_NE(viaTree[0].Text().find("a NUL byte"), std::string::npos) << viaTree[0].Text();
        ASSERT_EQ(viaDocument.size(), 1u);
        EXPECT_EQ(viaDocument[0].Text(), viaTree[0].Text());
    }
}

TEST(JsonTreeTest, AccessorsOnTheWrongKindAreHarmless) {
    std::vector<ContentProblem> problems;
    auto tree = JsonTree::Parse(R"({"n": 3, "s": "text", "a": [1]})", "t.json", problems);
    ASSERT_TRUE(tree);
    const JsonTree::Node& root = tree->Root();
    EXPECT_EQ(root.Find("missing"), nullptr);
    // A number has no members, and on the next line an array is not searched by an index written
    // as text. Both give null, as a key that is absent does.
    EXPECT_EQ(root.Find("n")->Find("n"), nullptr);
    EXPECT_EQ(root.Find("a")->Find("0"), nullptr);
    // Text() gives "" for a number, so an empty result does not prove that the node is a string;
    // IsString() does.
    EXPECT_EQ(root.Find("n")->Text(), "");
    EXPECT_EQ(root.Find("s")->Text(), "text");
    EXPECT_TRUE(root.Find("s")->IsString());
    EXPECT_FALSE(root.Find("n")->IsString());
    // A scalar has size 0, so a loop up to Size() does nothing on it.
    EXPECT_EQ(root.Find("n")->Size(), 0u);
}

}  // namespace
}  // namespace content_test
