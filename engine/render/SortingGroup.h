#pragma once

#include "engine/core/Component.h"

namespace engine {

class Object;

/// Makes the renderers of its object's subtree sort as one unit at `sortingOrder` against
/// everything else; inside the group they sort by their own orders.
class SortingGroup : public Component {
  public:
    int sortingOrder = 0;

    /// The nearest active and enabled group on `object` or an ancestor, or nullptr.
    static SortingGroup* Of(const Object& object);
};

}  // namespace engine
