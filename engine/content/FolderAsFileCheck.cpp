/*
 * Walks the content folder and reports, sorted by relative path, each real directory whose
 * extension is .json.
 */
#include "engine/content/FolderAsFileCheck.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace engine {

namespace fs = std::filesystem;

void FolderAsFileCheck::Run(const ContentCheckContext& context,
                            std::vector<ContentProblem>& problems) {
    std::vector<std::string> folders;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(context.contentDir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Kept apart from ec, so an entry whose type can't be read is skipped without ending the
        // walk.
        std::error_code kind;
        if (it->is_symlink(kind) || !it->is_directory(kind)) continue;
        if (it->path().extension() != ".json") continue;
        folders.push_back(it->path().lexically_relative(context.contentDir).generic_string());
        // Nothing below a reported folder is visited: scenes/Hall.json/a.json/ adds no second
        // problem.
        it.disable_recursion_pending();
    }
    std::sort(folders.begin(), folders.end());
    for (const std::string& folder : folders)
        problems.push_back({folder, 0, "", "", "a folder where a JSON file should be"});
}

namespace {
const bool kRegistered = ContentChecker::Register("folders as files", FolderAsFileCheck::Run);
}  // namespace

}  // namespace engine
