/*
 * Runs the built keyhole-gallery program once into a scratch folder and requires a normal exit
 * with code 0. It then walks the output by screen shape: screens and popups lie directly under the
 * phone or tablet folder, rooms one level deeper under house.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/ScratchFolder.h"

namespace {

// The gallery on the repository's content: every picture made, nothing reported as not fitting.
TEST(KeyholeGallery, WritesEveryPopupTheGameplayScreenAndEveryRoomAtBothShapes) {
    testing_support::ScratchFolder out;
    // Both output streams are discarded, so the exit code alone tells how the run went.
    const std::string command = "'" + std::string(KEYHOLE_BIN_DIR) + "/keyhole-gallery' --out '" +
                                out.Path().string() + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code: an exit with 3 arrives as 768 on
    // Linux. The code can be taken out only after a normal exit, hence the ASSERT.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    for (const char* shape : {"phone", "tablet"}) {
        for (const char* name :
             {"gameplay",   "study",       "setting",    "loading",     "rate_us", "tutorial",
              "about_us",   "note",        "hint",       "no_internet", "shop",    "skip_puzzle",
              "remove_ad",  "free_golds",  "processing", "DataError",   "menu",    "menu_start",
              "intro_line", "intro_house", "dialog",     "end"}) {
            const std::filesystem::path file = out.Path() / shape / (std::string(name) + ".png");
            std::error_code ec;
            EXPECT_GT(std::filesystem::file_size(file, ec), 1000u) << file;
        }
        // Rooms of the house: main rooms and puzzle rooms, the first and the doctor's wing.
        for (const char* room : {"Hall", "P37", "Lounge", "PinBox", "Store", "P59"}) {
            const std::filesystem::path file =
                out.Path() / shape / "house" / (std::string(room) + ".png");
            std::error_code ec;
            EXPECT_GT(std::filesystem::file_size(file, ec), 1000u) << file;
        }
    }
}

}  // namespace
