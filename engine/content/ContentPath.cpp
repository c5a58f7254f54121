#include "engine/content/ContentPath.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {
// The path with links resolved as far as it exists, without a trailing empty part.
fs::path Resolved(const fs::path& p) {
    std::error_code ec;
    fs::path out = fs::weakly_canonical(p, ec);
    if (ec) out = fs::absolute(p, ec).lexically_normal();
    // After a trailing slash the last part is empty and would match no file's part in Within.
    if (!out.empty() && out.filename().empty()) out = out.parent_path();
    return out;
}

// The content folder itself, resolved once: every asset, template and scene a load reads is checked
// against it, and resolving a path is a system call per folder in it.
fs::path ResolvedRoot(const fs::path& root) {
    constexpr std::size_t kMostRoots = 16;  // the content folder and its asset folders
    static std::mutex mutex;
    static std::map<fs::path, fs::path> resolved;
    std::lock_guard lock(mutex);
    if (auto it = resolved.find(root); it != resolved.end()) return it->second;
    if (resolved.size() >= kMostRoots) resolved.clear();
    return resolved.emplace(root, Resolved(root)).first->second;
}

bool Within(const fs::path& root, const fs::path& file) {
    // Whole parts are compared, so /game/content does not hold /game/content2/a.png. A root holds
    // itself.
    const auto [r, f] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    return r == root.end();
}
}  // namespace

std::string ContentPath::Outside(const fs::path& root, const fs::path& file) {
    const fs::path base = ResolvedRoot(root);
    if (Within(base, Resolved(file))) return {};
    std::error_code ec;
    const fs::path named = fs::absolute(file, ec).lexically_normal();
    if (Within(base, named) || Within(fs::absolute(root, ec).lexically_normal(), named))
        return "it is a link that leads outside the content folder";
    return "it lies outside the content folder";
}

}  // namespace engine
