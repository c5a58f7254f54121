#pragma once

#include <filesystem>

#include "support/ScratchFolder.h"

namespace testing_support {

/// A content folder of every hostile fixture in `scratch`/content: the deep and damaged files of
/// tests/engine/content/fixtures/hostile, the pictures of tests/engine/media/fixtures/pictures
/// under assets/pictures, and links that lead out of the folder (a scene, a template, a picture
/// and the include folder scenes/House) to files in `scratch`/outside. Returns the content folder.
std::filesystem::path MakeHostileContent(const ScratchFolder& scratch);

}  // namespace testing_support
