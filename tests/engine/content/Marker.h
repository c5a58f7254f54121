#pragma once

#include <string>

#include "engine/core/Component.h"

namespace content_test {

/// A component with one field, and a subclass, for references by type.
class Marker : public engine::Component {
  public:
    std::string strTag;
};

class SpecialMarker : public Marker {
  public:
    int iRank = 0;
};

}  // namespace content_test
