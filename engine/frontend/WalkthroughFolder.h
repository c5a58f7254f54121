#pragma once

#include <filesystem>

namespace engine {

class Walkthrough;

/// The data folder a walkthrough plays in. A fresh one gets a temporary folder, removed when this
/// goes, unless a folder was chosen; a chosen folder must hold no save yet, since a walkthrough
/// never deletes one. Playing on a save needs the folder chosen, so a player's own game is never
/// played on by accident. Prepare before anything takes the data folder (its lock, the save).
class WalkthroughFolder {
  public:
    WalkthroughFolder() = default;
    /// Removes the temporary folder and returns Paths to the default root.
    ~WalkthroughFolder();
    WalkthroughFolder(const WalkthroughFolder&) = delete;
    WalkthroughFolder& operator=(const WalkthroughFolder&) = delete;

    /// Points Paths at the folder `walkthrough` plays in; false (the reason on standard error)
    /// when it cannot play. `chosen`: Paths already points at a folder the user named.
    bool Prepare(const Walkthrough& walkthrough, bool chosen);
    /// The temporary folder, or empty.
    const std::filesystem::path& Temporary() const { return temporary; }

  private:
    std::filesystem::path temporary;
};

}  // namespace engine
