#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/WorkQueue.h"

namespace engine {

class Object;
class Painter;
class Sprite;

/// Decodes pictures ahead of their first draw, off the frame, into a painter's texture cache:
/// a room switch asks for the next room's pictures while its cover or glide runs, and its first
/// frame then only uploads them. One worker, in request order; where there are no threads its
/// jobs run between frames (WorkQueue). Without an installed decoder (headless runs, which never
/// draw) every request is done at once. Main thread only.
class PictureDecoder {
  public:
    /// One request: done once each of its pictures is decoded (or failed) and handed over.
    class Batch {
      public:
        bool Done() const { return left == 0; }
        std::size_t Count() const { return count; }

      private:
        friend class PictureDecoder;
        std::size_t count = 0;
        std::size_t left = 0;
    };

    explicit PictureDecoder(Painter& painter, WorkQueue::Mode mode = WorkQueue::DefaultMode());
    /// Drops the jobs not started yet; uninstalls itself.
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    /// Makes this the decoder Prepare uses (the window front end's).
    void Install();
    static PictureDecoder* Current();

    /// Starts decoding those of `sprites` the painter cannot draw at once, through the installed
    /// decoder; the batch says when they are in.
    static std::shared_ptr<const Batch> Prepare(
        const std::vector<std::shared_ptr<const Sprite>>& sprites);
    /// The pictures `root` draws once active: every enabled renderer's under it, in the
    /// subtrees that are active themselves.
    static std::vector<std::shared_ptr<const Sprite>> PicturesUnder(const Object& root);

    /// Whether `batch`'s pictures are decoded and uploaded (the painter uploads one a frame,
    /// UploadAhead), so the next frame draws them without a stall.
    static bool IsReady(const Batch& batch);

    /// As Prepare, through this decoder.
    std::shared_ptr<const Batch> Request(const std::vector<std::shared_ptr<const Sprite>>& sprites);
    /// Jobs queued or running.
    std::size_t Pending() const { return queue.Pending(); }
    /// The painter whose cache it fills.
    Painter& Target() const { return painter; }

  private:
    Painter& painter;
    std::unordered_set<std::uint64_t> inFlight;
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<int> life = std::make_shared<int>(0);
    WorkQueue queue;  // last: its thread ends before the rest goes
};

}  // namespace engine
