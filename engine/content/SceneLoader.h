#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/ContentProblem.h"

namespace engine {

class AssetLibrary;
class World;

/// Reads scenes from content/scenes/NAME.json into a world. A scene is checked whole before any
/// object is made: with a problem nothing is made, and every problem is reported at once.
///
///   { "objects": [
///       { "name": "Rooms", "active": true,
///         "transform": { "position": [0, 1], "rotation": 90, "scale": 2 },
///         "components": [ { "type": "Lock", "enabled": true, "iCode": 3,
///                           "camera": "Rooms/Kitchen/Camera#Camera" } ],
///         "children": [ ... ] },
///       { "include": "Demo/Kitchen" },
///       { "template": "Door", "name": "FrontDoor", "transform": { "position": [3, 0] },
///         "overrides": { "#Lock.iCode": 7, "Handle.active": false,
///                        "Handle#Knob.target": "/Rooms/Kitchen" } } ] }
///
/// References are paths from the scene root; "#Type" picks a component on that object (without
/// it, the first component that fits the field). Inside a template, paths start at the
/// template's root object ("." is the root itself) and point into each placed copy; a leading
/// "/" starts at the scene root. Override values are read where the placement is written.
/// Includes (content/scenes/PATH.json, {"objects": [...]}) splice their objects in place;
/// templates live in content/templates/NAME.json as {"object": {...}}.
class SceneLoader {
  public:
    /// A loader over `contentDir` that takes assets from `assets`.
    SceneLoader(std::filesystem::path contentDir, AssetLibrary& assets);

    const std::filesystem::path& ContentDir() const { return contentDir; }
    /// True when content/scenes/NAME.json exists (and NAME is a valid scene name).
    bool HasScene(const std::string& name) const;
    /// Every problem of scene NAME, made without objects.
    std::vector<ContentProblem> CheckScene(const std::string& name);
    /// Makes the objects of scene NAME as roots of the world's active scene; false (nothing
    /// made) with every problem in `problems`, when given, and in the log otherwise.
    bool LoadScene(const std::string& name, World& world,
                   std::vector<ContentProblem>* problems = nullptr);
    /// As CheckScene, for scene text in memory labelled `label` in problems.
    std::vector<ContentProblem> CheckText(std::string_view text, const std::string& label);
    /// As LoadScene, for scene text in memory.
    bool LoadText(std::string_view text, const std::string& label, World& world,
                  std::vector<ContentProblem>* problems = nullptr);
    /// Every problem of template NAME, checked as if placed once on its own.
    std::vector<ContentProblem> CheckTemplate(const std::string& name);

    /// Why NAME cannot name a file under the content folder ("" when it can): relative, '/'
    /// separated, no "..".
    static std::string NameProblem(const std::string& name);

  private:
    // The text of scene NAME; false with the problem when it cannot be read.
    bool ReadScene(const std::string& name, std::string& text,
                   std::vector<ContentProblem>& problems) const;
    bool Run(std::string_view text, const std::string& label, World* world,
             std::vector<ContentProblem>& problems);

    std::filesystem::path contentDir;
    AssetLibrary& assets;
};

}  // namespace engine
