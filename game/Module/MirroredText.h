#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class TextLabel;
}

/// Shows what another label shows: a device drawn in a room repeats the figures its close-up is
/// set to (the attic's drum lock), so the picture never disagrees with the device.
class MirroredText : public engine::Component {
  public:
    /// The label whose text is repeated; it may sit in a room that is not active.
    engine::Ref<engine::TextLabel> txtSource;

    void OnStart() override;
    void OnUpdate() override;

  private:
    void Follow();
};
