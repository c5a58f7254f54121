#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace fuzz {

/// The game's own content folder (read only).
const std::filesystem::path& RealContent();
/// A content folder of the run's own ("templates", "scenes", "assets" made empty).
const std::filesystem::path& ScratchContent();
/// Replaces `path` with the input bytes.
void WriteFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
