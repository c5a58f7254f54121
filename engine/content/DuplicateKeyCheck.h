#pragma once

#include <string_view>
#include <vector>

#include "engine/content/ContentChecker.h"

namespace engine {

/// keyhole-check's check for JSON objects that name a key twice. The parser keeps only the last
/// value, so the first one is silently lost: an author who wrote "name" twice sees one of them
/// ignored.
class DuplicateKeyCheck {
  public:
    /// Every content JSON file under the folder (linked files and folders are left to their
    /// readers; files that do not parse are reported by the checks that read them).
    static void Run(const ContentCheckContext& context, std::vector<ContentProblem>& problems);
    /// The duplicate keys of one text, each as a problem naming `label` and the object's field.
    static void CheckText(std::string_view text, const std::string& label,
                          std::vector<ContentProblem>& problems);
};

}  // namespace engine
