#pragma once

#include <string>
#include <vector>

#include "engine/content/AssetLibrary.h"
#include "engine/content/SceneLoader.h"
#include "engine/input/Harness.h"
#include "tests/support/ScratchFolder.h"

namespace content_test {

/// A content folder of its own for one test, with a loader over it and a fresh world.
struct ContentFolder {
    testing_support::ScratchFolder folder;
    engine::AssetLibrary assets{folder.Path() / "assets"};
    engine::SceneLoader loader{folder.Path(), assets};
    engine::Harness harness;

    /// Writes `text` to `rel` under the content folder.
    void Write(const std::string& rel, const std::string& text) const { folder.Write(rel, text); }
    /// Loads scene text; the problems, as lines, land in `lines`.
    bool Load(const std::string& text, std::vector<std::string>* lines = nullptr);
    /// The live world's roots, in order.
    std::vector<engine::Object*> Roots();
    /// Object by path from the scene root.
    engine::Object* Find(const std::string& path);
};

}  // namespace content_test
