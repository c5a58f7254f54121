/*
 * Provides the fixture for storage tests: a unique temporary folder becomes the data root before a
 * test and is deleted after it, with small helpers to read, write and list files there.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/LogCapture.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Settings.h"

namespace engine {

/// Gives each test its own empty data root and removes it afterwards.
class TempRootTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the X's in place, so the pattern needs a writable buffer, which then
        // holds the real folder name.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "keyhole-storage-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        Paths::SetRoot(root);
    }
    void TearDown() override {
        // The fault and the root are global, so both are cleared before another test can inherit
        // them.
        AtomicFile::InjectFault(AtomicFileFault::None);
        Paths::SetRoot({});
        // With an error code, a failed removal does not throw out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // A file that cannot be opened reads as an empty string.
    static std::string ReadText(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void WriteText(const std::filesystem::path& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }
    /// Names of the files in `dir`, sorted.
    static std::vector<std::string> FilesIn(const std::filesystem::path& dir) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no fixed order.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path root;
};

}  // namespace engine
