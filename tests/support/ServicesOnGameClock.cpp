#include "support/ServicesOnGameClock.h"

#include "engine/core/Time.h"
#include "engine/net/ServiceWorker.h"
#include "engine/services/RemoteConfig.h"

namespace testing_support {

ServicesOnGameClock::ServicesOnGameClock(engine::World& world) : world(world) {
    engine::RemoteConfigSettings settings;
    settings.source = DemoRemoteDocument().string();
    engine::RemoteConfig::Default().Configure(settings);
    engine::ServiceWorker::PublishClock(engine::Time::RealtimeSinceStartup());
    engine::ServiceWorker::FollowPublishedClock(true);
    // The input step comes after the main-thread queue is drained, so an answer that became due
    // now is handed to the game at the start of the next frame.
    hook = world.AddFrameHook(engine::FramePhase::Input, [] {
        engine::ServiceWorker::PublishClock(engine::Time::RealtimeSinceStartup());
        engine::ServiceWorker::WaitSettled(1000);
    });
}

ServicesOnGameClock::~ServicesOnGameClock() {
    world.RemoveFrameHook(hook);
    engine::ServiceWorker::FollowPublishedClock(false);
    engine::RemoteConfig::Default().Configure(engine::RemoteConfigSettings{});
}

std::filesystem::path ServicesOnGameClock::DemoRemoteDocument() {
    return std::filesystem::path(KEYHOLE_SOURCE_DIR) / "content" / "remote_config.json";
}

}  // namespace testing_support
