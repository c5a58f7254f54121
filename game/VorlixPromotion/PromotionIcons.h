#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/MainThread.h"
#include "engine/media/PixelBuffer.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

/// What every promotion card's icon goes through: a turn among at most kMaxInFlight loads (the
/// others wait in the order they asked), decoding on a worker thread, a size no larger than a
/// few times what the card draws, and one budget of pixel memory for all icons shown at once. A
/// long list then neither starts a thread per card nor holds gigabytes of pictures.
class PromotionIcons {
  public:
    /// Loads (read, download and decode) running at once.
    static constexpr int kMaxInFlight = 4;
    /// An icon may be this many times the size its card draws it at...
    static constexpr int kScaleOverDrawn = 4;
    /// ... and at least this many pixels a side whatever the card.
    static constexpr int kMinSide = 256;
    /// Pixel memory of all icons held at once.
    static constexpr std::size_t kBudgetBytes = 64u * 1024 * 1024;

    /// One load's place: in the queue until Ready() says it holds a slot; the slot (or the
    /// place in the queue) is given up when the turn is destroyed, also when its routine is
    /// stopped half-way.
    class Turn {
      public:
        Turn();
        ~Turn();
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        /// True once this load may run (taking the slot when it is first in line).
        bool Ready();

      private:
        std::uint64_t ticket = 0;
        bool holding = false;
    };

    /// The largest side accepted for an icon drawn by `image` (its rectangle's longer side
    /// times kScaleOverDrawn, at least kMinSide).
    static int MaxSide(const engine::Image* image);
    /// "" when `bytes` state a size within `maxSide`; else why the icon is refused.
    static std::string SizeProblem(const std::string& bytes, int maxSide);
    /// Decodes `bytes` on a worker thread; `done` runs on the main thread at a later drain unless
    /// `owner` has gone.
    static void Decode(std::string bytes, engine::LifeToken owner,
                       std::function<void(engine::PixelBufferResult)> done);
    /// Counts `sprite` against the budget while it lives; false (and why in `error`) when the
    /// icons already held leave no room for it.
    static bool Admit(const std::shared_ptr<const engine::Sprite>& sprite, std::size_t bytes,
                      std::string& error);
    /// Pixel bytes of the icons alive now.
    static std::size_t HeldBytes();
    /// Replaces the budget (tests only); 0 restores kBudgetBytes.
    static void SetBudget(std::size_t bytes);
    /// Loads running and waiting now.
    static int InFlight();
    static int Waiting();
};
