#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

/// A click listener authored in content: a declared operation (no argument) of a component.
struct ClickCall {
    Ref<Component> target;
    std::string operation;

    /// Calls the operation; false (and a log line) when the target is gone or the call fails.
    bool Invoke() const;
};

}  // namespace engine
