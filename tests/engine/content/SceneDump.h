#pragma once

#include <string>
#include <vector>

namespace engine {
class Object;
}

namespace content_test {

/// A canonical text of object trees: names, flags, transforms and every reflected field value
/// (references as paths of their targets, assets as their paths), one line per object and
/// component, so two trees can be compared through the reflection declarations.
std::string DumpTrees(const std::vector<engine::Object*>& roots);

}  // namespace content_test
