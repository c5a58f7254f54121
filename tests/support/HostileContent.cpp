/*
 * Builds a content folder by copying fixture trees, then writes files beside it and plants links
 * that lead out to them. The links come last because they sit in folders that the fixtures bring
 * along.
 */
#include "support/HostileContent.h"

namespace testing_support {

namespace fs = std::filesystem;

fs::path MakeHostileContent(const ScratchFolder& scratch) {
    const fs::path source(KEYHOLE_SOURCE_DIR);
    const fs::path content = scratch.Path() / "content";
    fs::create_directories(content);
    fs::copy(source / "tests/engine/content/fixtures/hostile", content,
             fs::copy_options::recursive);
    // Not recursive: only files directly in pictures are copied, and content/assets must already
    // exist from the copy above.
    fs::copy(source / "tests/engine/media/fixtures/pictures", content / "assets/pictures");

    scratch.Write("outside/scene.json", R"({"objects": [{"name": "Outside"}]})");
    scratch.Write("outside/Room.json", R"({"objects": [{"name": "Room"}]})");
    scratch.Write("outside/template.json", R"({"object": {"name": "Outside"}})");
    fs::copy_file(source / "tests/engine/media/fixtures/pictures/good.png",
                  scratch.Path() / "outside/picture.png");
    // A relative target resolves from the link's own folder, so from content/scenes two steps up
    // reach the scratch folder.
    fs::create_symlink("../../outside/scene.json", content / "scenes/Linked.json");
    fs::create_directory_symlink(scratch.Path() / "outside", content / "scenes/House");
    fs::create_symlink(scratch.Path() / "outside/template.json", content / "templates/Linked.json");
    fs::create_symlink("../../outside/picture.png", content / "assets/linked.png");
    return content;
}

}  // namespace testing_support
