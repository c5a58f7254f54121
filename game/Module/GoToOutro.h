#pragma once

#include "engine/core/Component.h"

/// The last object of the house: a tap on it opens the outro.
class GoToOutro : public engine::Component {
  public:
    void OnTap(const engine::PointerEvent& e) override;
};
