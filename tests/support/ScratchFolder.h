#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

/// A fresh folder for one test, removed with everything in it when the object goes.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }
    /// Writes `text` to `name` inside the folder (replacing it whole) and returns the file's path.
    std::filesystem::path Write(const std::string& name, const std::string& text) const;
    /// The whole text of `name` inside the folder ("" when missing).
    std::string Read(const std::string& name) const;

  private:
    std::filesystem::path path;
};

}  // namespace testing_support
