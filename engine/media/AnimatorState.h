#pragma once

#include <memory>
#include <string>

#include "engine/media/AnimationClipAsset.h"

namespace engine {

/// One named clip of an animator: what plays, the trigger that starts it, and where to go when
/// a clip that does not loop has ended.
struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClipAsset> clip;
    /// Trigger name that starts this state from any other ("" for none).
    std::string trigger;
    /// State entered when the clip ends ("" stays on the last picture).
    std::string next;
};

}  // namespace engine
