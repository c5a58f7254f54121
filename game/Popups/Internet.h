#pragma once

#include "engine/core/Routine.h"

/// Small status checker of the network route. Its owner runs IeChecking as a waiting routine and
/// reads eSTATUS afterwards; a check makes no request.
class Internet {
  public:
    enum class STATUS { checking = 0, no_internet = 1, ready = 2 };

    STATUS eSTATUS = STATUS::checking;

    /// Whether the platform reports a network route now (not cached).
    bool isAvailable() const;

    /// Looks up to three times, one real second apart; ends with ready or no_internet. The
    /// checker must outlive the routine.
    engine::Routine IeChecking();
};
