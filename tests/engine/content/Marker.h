#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/reflect/OptionalString.h"

namespace content_test {

/// A component with one field, and a subclass, for references by type.
class Marker : public engine::Component {
  public:
    std::string strTag;
    engine::OptionalString strNote;
};

class SpecialMarker : public Marker {
  public:
    int iRank = 0;
};

}  // namespace content_test
