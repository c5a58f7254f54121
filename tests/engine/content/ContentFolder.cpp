/*
 * Feeds scene text through the loader into the harness's world and looks objects up again in that
 * world's active scene, so lookups reflect the latest load.
 */
#include "tests/engine/content/ContentFolder.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace content_test {

// Problems are reported under the name scenes/Test.json. `lines` is overwritten, whether or not
// the load succeeds.
bool ContentFolder::Load(const std::string& text, std::vector<std::string>* lines) {
    std::vector<engine::ContentProblem> problems;
    bool ok = loader.LoadText(text, "scenes/Test.json", harness.GetWorld(), &problems);
    if (lines) *lines = engine::ProblemLines(problems);
    return ok;
}

std::vector<engine::Object*> ContentFolder::Roots() {
    return harness.GetWorld().ActiveScene()->RootObjects();
}

engine::Object* ContentFolder::Find(const std::string& path) {
    // "A/B/C" finds root "A", then asks it for "B/C". Without a slash the whole path is the root's
    // name.
    auto slash = path.find('/');
    engine::Object* root = harness.GetWorld().ActiveScene()->FindRoot(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    return root->Find(path.substr(slash + 1));
}

}  // namespace content_test
