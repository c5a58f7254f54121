/*
 * Checks where the content folder is looked for, given the program's path: the installed share
 * folder, then a folder beside the program, then the one fixed at build time. An environment
 * variable can take the last one out of the search. It belongs to the whole process, so each test
 * sets it through a guard object that puts the old state back.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "engine/content/ContentLocator.h"
#include "tests/support/ScratchFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// KEYHOLE_NO_BUILT_IN_CONTENT for one test, restored afterwards.
class HideBuiltIn {
  public:
    // The old value is copied before the change, because the pointer from getenv may not survive
    // setenv. A null `value` unsets the variable, which is not the same as setting it to "".
    explicit HideBuiltIn(const char* value) {
        if (const char* old = ::getenv(kName)) previous = old;
        value ? ::setenv(kName, value, 1) : ::unsetenv(kName);
    }
    // An empty `previous` means the variable was unset before, so it is removed again instead of
    // being left as an empty string.
    ~HideBuiltIn() { previous ? ::setenv(kName, previous->c_str(), 1) : ::unsetenv(kName); }

  private:
    static constexpr const char* kName = "KEYHOLE_NO_BUILT_IN_CONTENT";
    std::optional<std::string> previous;
};

// Paths compare by their elements, not by the folder they reach, so "a/../b" would not equal "b"
// without this.
const fs::path kBuiltIn = fs::path(KEYHOLE_CONTENT_DIR).lexically_normal();

TEST(ContentLocator, LooksNextToTheProgramBeforeTheBuiltInFolder) {
    testing_support::ScratchFolder root;
    const fs::path program = root.Path() / "bin" / "keyhole";
    const fs::path installed = root.Path() / "share" / "keyhole" / "content";
    const fs::path beside = root.Path() / "bin" / "content";
    HideBuiltIn shown(nullptr);
    EXPECT_EQ(ContentLocator::Candidates(program),
              (std::vector<fs::path>{installed, beside, kBuiltIn}));

    // Nothing installed: the build's folder.
    EXPECT_EQ(ContentLocator::Find(program).directory, kBuiltIn);
    // A folder without scenes or assets is not content.
    fs::create_directories(beside / "walkthroughs");
    // `beside` exists by now but holds only walkthroughs, so the search still passes over it.
    EXPECT_EQ(ContentLocator::Find(program).directory, kBuiltIn);
    // Folders appear from the lowest priority to the highest, so each new one must change the
    // answer. Either assets or scenes is enough by itself.
    fs::create_directories(beside / "assets");
    EXPECT_EQ(ContentLocator::Find(program).directory, beside);
    fs::create_directories(installed / "scenes");
    const ContentLocator::Result found = ContentLocator::Find(program);
    EXPECT_EQ(found.directory, installed);
    // `tried` ends with the folder that was accepted: a hit on the first of three candidates
    // leaves one entry.
    EXPECT_EQ(found.tried, std::vector<fs::path>{installed});
}

TEST(ContentLocator, TheBuiltInFolderCanBeHidden) {
    testing_support::ScratchFolder root;
    const fs::path program = root.Path() / "bin" / "keyhole";
    for (const char* value : {"1", "yes"}) {
        HideBuiltIn hidden(value);
        const ContentLocator::Result found = ContentLocator::Find(program);
        EXPECT_TRUE(found.directory.empty()) << value;
        // Hiding the built-in folder leaves two candidates, and both are indexed below.
        ASSERT_EQ(found.tried.size(), 2u) << value;
        EXPECT_EQ(ContentLocator::NotFoundLine("keyhole", found),
                  "keyhole: no content folder found (looked in " + found.tried[0].string() + ", " +
                      found.tried[1].string() + "); give one with --content DIR");
    }
    // An empty value and "0" count as not hiding, just like an unset variable.
    for (const char* value : {"", "0"}) {
        HideBuiltIn shown(value);
        EXPECT_EQ(ContentLocator::Find(program).directory, kBuiltIn) << '"' << value << '"';
    }
}

}  // namespace
}  // namespace engine
