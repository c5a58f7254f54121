#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>

#include "engine/core/MainThread.h"
#include "engine/storage/ProtectedFileStore.h"

namespace engine {

/// The file store's one background writer. The durable replaces of saves and settings (seal, temp
/// file, sync, rename, folder sync) run on it one after another, in the order they were asked for,
/// so the frame that saves pays only for its document. A write carries everything it needs,
/// resolved on the main thread when it is queued (paths, the key's place): a later change of the
/// data folder never redirects it. A write asked for while the last one queued is for the same file
/// and has not started takes that one's place: the newest bytes win and both callers are told. Only
/// the last one may be replaced, so two files still land in the order their changes were made.
/// Where there are no threads the writes run on the main thread between frames.
class StoreWriter {
  public:
    using Job = std::function<StoreResult()>;
    using Done = std::function<void(const StoreResult&)>;
    /// How long pausing, quitting and leaving for the menu wait for the writer at most.
    static constexpr double kFlushSeconds = 3.0;

    /// Queues `job`, a whole replace of `target`. `done` runs on the main thread with the outcome
    /// (in a frame, or in Flush) unless `owner` has gone by then. Main thread only.
    static void Queue(const std::filesystem::path& target, Job job, LifeToken owner, Done done);
    static void Queue(const std::filesystem::path& target, Job job, Done done = {});

    /// Waits at most `seconds` until every queued write is made, then hands out their outcomes
    /// before returning; true when none is left. Pausing, quitting, leaving for the menu and every
    /// direct read or write of the store wait this way, and so do tests that read the disk. Cheap
    /// when nothing is queued. Main thread only.
    static bool Flush(double seconds = kFlushSeconds);
    /// Writes queued or under way.
    static std::size_t Pending();

    /// Tests: while held, new writes stay queued unstarted, as they are when a kill comes.
    static void Hold(bool held);
    /// Tests: makes the oldest held write and hands out its outcome; false when none is held.
    static bool LandOneHeld();
};

}  // namespace engine
