/*
 * Runs a list of named checks over a content folder and gathers their problems in one list. Run
 * first turns away a folder with nothing to check, then builds its own asset library and scene
 * loader, which the checks share through the context. The list of checks starts with the built-in
 * ones; Register changes it, and Run works through it in order.
 */
#include "engine/content/ContentChecker.h"

#include <algorithm>
#include <utility>

#include "engine/content/AssetLibrary.h"
#include "engine/content/ContentPath.h"
#include "engine/content/SceneLoader.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
std::vector<std::pair<std::string, ContentChecker::Check>>& Checks();

// Relative paths of the regular files under `dir`, sorted, hidden files and notes skipped.
std::vector<std::string> FilesUnder(const fs::path& dir, bool recursive, const std::string& ext) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    auto add = [&](const fs::directory_entry& e) {
        // Links are followed here: a link to a file counts as a file, a link to a folder does not.
        if (!e.is_regular_file()) return;
        std::string name = e.path().filename().string();
        if (name.starts_with(".") || e.path().extension() == ".md") return;
        // An empty ext takes every extension; otherwise the match is exact, dot included.
        if (!ext.empty() && e.path().extension() != ext) return;
        out.push_back(e.path().lexically_relative(dir).generic_string());
    };
    if (recursive)
        for (const auto& e : fs::recursive_directory_iterator(dir, ec)) add(e);
    else
        for (const auto& e : fs::directory_iterator(dir, ec)) add(e);
    // Directory order is unspecified; sorting keeps the order of reported problems the same from
    // run to run.
    std::sort(out.begin(), out.end());
    return out;
}

// Cuts off the last extension and keeps the folders: "ui/button.json" has 14 characters, 5 of them
// the extension, which leaves "ui/button".
std::string Stem(const std::string& rel) {
    return rel.substr(0, rel.size() - fs::path(rel).extension().string().size());
}

void CheckScenes(const ContentCheckContext& c, std::vector<ContentProblem>& problems) {
    for (const std::string& name : c.sceneNames) {
        auto found = c.scenes.CheckScene(name);
        problems.insert(problems.end(), found.begin(), found.end());
    }
}

void CheckTemplates(const ContentCheckContext& c, std::vector<ContentProblem>& problems) {
    for (const std::string& rel : FilesUnder(c.contentDir / "templates", true, ".json")) {
        auto found = c.scenes.CheckTemplate(Stem(rel));
        problems.insert(problems.end(), found.begin(), found.end());
    }
}

void CheckAssets(const ContentCheckContext& c, std::vector<ContentProblem>& problems) {
    for (const std::string& rel : FilesUnder(c.contentDir / "assets", true, "")) {
        std::vector<ContentProblem> found;
        // A failed load that gives no reason would otherwise pass as fine, so a general problem
        // stands in for it.
        if (!c.assets.Load(rel, found) && found.empty())
            found.push_back({"assets/" + rel, 0, "", "", "cannot be loaded"});
        // Added for loaded assets as well, since a load may succeed and still report something.
        problems.insert(problems.end(), found.begin(), found.end());
    }
}

// Linked files are judged by whoever reads them; a linked folder is never walked, so it is told
// here when it leads outside.
void CheckLinkedFolders(const ContentCheckContext& c, std::vector<ContentProblem>& problems) {
    std::error_code ec;
    // Stepping with increment(ec) ends the walk on an error, where a range-for would throw.
    for (auto it = fs::recursive_directory_iterator(c.contentDir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code kind;
        // is_symlink looks at the entry itself and is_directory at its target, so both hold only
        // for a link to a folder. The separate error code keeps one unreadable entry from ending
        // the walk.
        if (!it->is_symlink(kind) || !it->is_directory(kind)) continue;
        if (std::string outside = ContentPath::Outside(c.contentDir, it->path()); !outside.empty())
            problems.push_back({it->path().lexically_relative(c.contentDir).generic_string(), 0, "",
                                "", "folder not read: " + outside});
    }
}

// The list is built on the first call, so a static initialiser in another source file can register
// a check whatever order the files are initialised in.
std::vector<std::pair<std::string, ContentChecker::Check>>& Checks() {
    static std::vector<std::pair<std::string, ContentChecker::Check>> checks = {
        {"scenes", CheckScenes},
        {"templates", CheckTemplates},
        {"assets", CheckAssets},
        {"linked folders", CheckLinkedFolders}};
    return checks;
}
}  // namespace

bool ContentChecker::Register(const std::string& name, Check check) {
    for (auto& [n, c] : Checks())
        if (n == name) {
            // A replaced check keeps its place: registering "assets" again still runs it third.
            c = std::move(check);
            return true;
        }
    Checks().emplace_back(name, std::move(check));
    return true;
}

std::vector<std::string> ContentChecker::CheckNames() {
    std::vector<std::string> names;
    for (auto& [n, c] : Checks()) names.push_back(n);
    return names;
}

std::vector<ContentProblem> ContentChecker::Run(const fs::path& contentDir) {
    std::vector<ContentProblem> problems;
    std::error_code ec;
    if (!fs::is_directory(contentDir, ec)) {
        problems.push_back({contentDir.string(), 0, "", "", "not a content folder"});
        return problems;
    }
    // A folder with nothing the checker reads (empty, or someone else's files) passing as "no
    // problems" would hide a mistyped path.
    if (FilesUnder(contentDir / "scenes", false, ".json").empty() &&
        FilesUnder(contentDir / "templates", true, ".json").empty() &&
        FilesUnder(contentDir / "assets", true, "").empty()) {
        problems.push_back({contentDir.string(), 0, "", "",
                            "not a content folder (no scenes, templates or assets in it)"});
        return problems;
    }
    // Declared before the scene loader that is built on it, so that it is destroyed after it.
    AssetLibrary assets(contentDir / "assets");
    SceneLoader scenes(contentDir, assets);
    std::vector<std::string> names;
    for (const std::string& rel : FilesUnder(contentDir / "scenes", false, ".json"))
        names.push_back(Stem(rel));
    ContentCheckContext context{contentDir, names, assets, scenes};
    // Copy: a check may register further checks.
    auto checks = Checks();
    // A check registered during this loop is first run by the next Run.
    for (auto& [name, check] : checks) check(context, problems);
    return problems;
}

}  // namespace engine
