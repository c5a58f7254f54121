#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/reflect/ContentProblem.h"

namespace engine {

class AssetLibrary;
class SceneLoader;

/// What a content check gets to look at.
struct ContentCheckContext {
    std::filesystem::path contentDir;
    /// Names of the scenes under scenes/ (top level; files in subfolders are includes).
    std::vector<std::string> sceneNames;
    AssetLibrary& assets;
    SceneLoader& scenes;
};

/// The checks keyhole-check runs over a content folder. The engine registers its own (scenes,
/// templates, assets); game code adds more at start-up, e.g. from a static initialiser:
///   static const bool registered = engine::ContentChecker::Register("puzzle ids", Fn);
class ContentChecker {
  public:
    using Check = std::function<void(const ContentCheckContext&, std::vector<ContentProblem>&)>;

    /// Adds (or replaces) a named check; true, so it can initialise a static.
    static bool Register(const std::string& name, Check check);
    /// Names of the registered checks, in order.
    static std::vector<std::string> CheckNames();
    /// Runs every check over `contentDir`; every problem found, in order.
    static std::vector<ContentProblem> Run(const std::filesystem::path& contentDir);
};

}  // namespace engine
