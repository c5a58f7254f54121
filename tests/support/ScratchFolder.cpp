/*
 * Owns a uniquely named temporary folder from construction to destruction, and every name given to
 * Write or Read is resolved against it.
 */
#include "support/ScratchFolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testing_support {

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "keyhole-test-XXXXXX").string();
    // mkdtemp fills in the X's in place, so afterwards `pattern` holds the real folder name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    // The error_code form reports a failed removal without throwing out of the destructor.
    std::filesystem::remove_all(path, ec);
}

std::filesystem::path ScratchFolder::Write(const std::string& name, const std::string& text) const {
    const auto file = path / name;
    std::filesystem::create_directories(file.parent_path());
    // Replaced whole, so a service polling the file never reads it half written.
    const auto temp = file.string() + ".partial";
    // The unnamed stream closes at the end of this statement, so the text is flushed before the
    // rename.
    std::ofstream(temp, std::ios::binary | std::ios::trunc) << text;
    std::filesystem::rename(temp, file);
    return file;
}

std::string ScratchFolder::Read(const std::string& name) const {
    std::ifstream in(path / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace testing_support
