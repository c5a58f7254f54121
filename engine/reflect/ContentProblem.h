#pragma once

#include <string>
#include <vector>

namespace engine {

/// One problem found in a content file: where it is and what is wrong.
struct ContentProblem {
    /// File the problem is in (as given to the loader, usually under the content folder).
    std::string file;
    /// 1-based line, or 0 when the JSON library gives no position.
    int line = 0;
    /// Path of the object from the scene root ("Rooms/Kitchen/Camera"), or "".
    std::string objectPath;
    /// The field ("Lock.iCode", "rings[1].button"), or "".
    std::string field;
    std::string message;

    /// One readable line: "file:line: object: field: message" (empty parts left out), control
    /// bytes written as \xNN.
    std::string Text() const;
};

/// The problems as lines, duplicates dropped, in the order found.
std::vector<std::string> ProblemLines(const std::vector<ContentProblem>& problems);

}  // namespace engine
