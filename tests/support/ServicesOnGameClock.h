#pragma once

#include <filesystem>

#include "engine/core/World.h"

namespace testing_support {

/// For tests that run the game's managers: the simulated services read the demo's remote
/// document and answer on the world's clock (a frame waits for answers that are due), so what
/// they log lands in the same frames however busy the machine is.
class ServicesOnGameClock {
  public:
    explicit ServicesOnGameClock(engine::World& world);
    ~ServicesOnGameClock();
    ServicesOnGameClock(const ServicesOnGameClock&) = delete;
    ServicesOnGameClock& operator=(const ServicesOnGameClock&) = delete;

    /// The demo's remote document under the source tree's content folder.
    static std::filesystem::path DemoRemoteDocument();

  private:
    engine::World& world;
    int hook = 0;
};

}  // namespace testing_support
