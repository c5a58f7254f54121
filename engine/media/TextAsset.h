#pragma once

#include <memory>
#include <string>

namespace engine {

/// A plain UTF-8 text file as an asset (dialog lines, notes). A leading byte-order mark is dropped.
class TextAsset {
  public:
    /// Outcome of loading: `asset` is set on success, otherwise `error` says why.
    struct LoadResult {
        std::shared_ptr<const TextAsset> asset;
        std::string error;
        bool Ok() const { return asset != nullptr; }
    };

    /// Largest text file accepted, in bytes.
    static constexpr std::size_t kMaxBytes = 16 * 1024 * 1024;

    /// Reads a text file; the asset is named after the file's stem. Invalid UTF-8 is an error.
    static LoadResult LoadFile(const std::string& path);
    /// Makes an asset from text in memory, checked as LoadFile checks a file.
    static LoadResult FromText(std::string name, std::string text);

    /// The asset's name.
    const std::string& Name() const { return name; }
    /// The whole text, UTF-8, without byte-order mark.
    const std::string& Text() const { return text; }

  private:
    TextAsset() = default;

    std::string name;
    std::string text;
};

}  // namespace engine
