/*
 * Limits how many promotion icons load at once and how much pixel memory they hold. A loading
 * routine creates a Turn, polls Ready until it gets a slot, checks the bytes with SizeProblem,
 * passes them to Decode and asks Admit before showing the sprite. The queue, the slot count and
 * the held list are shared by all loads without a lock, so the worker thread touches only the
 * bytes and the decoded result.
 */
#include "game/VorlixPromotion/PromotionIcons.h"

#include <algorithm>
#include <deque>
#include <span>
#include <utility>
#include <vector>

#include "engine/media/Sprite.h"
#include "engine/net/ServiceWorker.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

// Main thread only, like the cards that use them.
struct Queue {
    std::deque<std::uint64_t> waiting;
    int inFlight = 0;
    std::uint64_t nextTicket = 1;
};

Queue& TheQueue() {
    static Queue queue;
    return queue;
}

// The pointer is weak so that counting an icon does not keep it alive; its share of the budget
// comes back when the last owner drops the sprite.
struct Held {
    std::weak_ptr<const engine::Sprite> sprite;
    std::size_t bytes = 0;
};

std::vector<Held>& TheHeld() {
    static std::vector<Held> held;
    return held;
}

std::size_t budget = 0;

// The decoding threads; stopped at exit.
engine::ServiceWorker& Decoder() {
    static engine::ServiceWorker worker;
    return worker;
}

}  // namespace

PromotionIcons::Turn::Turn() : ticket(TheQueue().nextTicket++) {
    TheQueue().waiting.push_back(ticket);
}

PromotionIcons::Turn::~Turn() {
    Queue& queue = TheQueue();
    // A turn that took a slot has already left the queue, so only the count goes down.
    if (holding) {
        --queue.inFlight;
        return;
    }
    // A waiting turn can end anywhere in the line. Its ticket must go, or it would reach the front
    // and block every later one.
    auto it = std::find(queue.waiting.begin(), queue.waiting.end(), ticket);
    if (it != queue.waiting.end()) queue.waiting.erase(it);
}

bool PromotionIcons::Turn::Ready() {
    if (holding) return true;
    Queue& queue = TheQueue();
    // Order beats free slots: with three loads running and tickets 5 and 6 waiting, 6 is refused
    // until 5 has taken the fourth slot.
    if (queue.waiting.empty() || queue.waiting.front() != ticket) return false;
    if (queue.inFlight >= kMaxInFlight) return false;
    queue.waiting.pop_front();
    ++queue.inFlight;
    holding = true;
    return true;
}

int PromotionIcons::MaxSide(const engine::Image* image) {
    int drawn = 0;
    if (const engine::RectTransform* rect = image ? image->GetRect() : nullptr) {
        const engine::Vec2 size = rect->RectSize();
        // Adding 0.5 rounds to the nearest pixel. A 100 by 60 rectangle allows 400 a side; a 40 by
        // 40 one gives 160, raised to 256, which is also the answer without an image.
        drawn = static_cast<int>(std::max(size.x, size.y) + 0.5f);
    }
    return std::max(kMinSide, drawn * kScaleOverDrawn);
}

std::string PromotionIcons::SizeProblem(const std::string& bytes, int maxSide) {
    int width = 0, height = 0;
    // Undecodable bytes are left to the decoder, which says what is wrong with them.
    const auto span = std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (!engine::PixelBuffer::SizeOf(span, width, height)) return {};
    if (width <= maxSide && height <= maxSide) return {};
    return std::to_string(width) + "x" + std::to_string(height) +
           " pixels, larger than its card shows (at most " + std::to_string(maxSide) + " a side)";
}

void PromotionIcons::Decode(std::string bytes, engine::LifeToken owner,
                            std::function<void(engine::PixelBufferResult)> done) {
    // Shared because both the worker's job and the refusal below may need the callback.
    auto shared = std::make_shared<std::function<void(engine::PixelBufferResult)>>(std::move(done));
    const bool started = Decoder().Run([bytes = std::move(bytes), owner, shared] {
        const auto span =
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        auto result =
            std::make_shared<engine::PixelBufferResult>(engine::PixelBuffer::Decode(span));
        engine::MainThread::Post(owner, [shared, result] { (*shared)(std::move(*result)); });
    });
    // A refusal is posted too, so the callback does not run inside this call.
    if (started) return;
    engine::PixelBufferResult refused;
    refused.error = "no thread could be started to decode it";
    engine::MainThread::Post(owner, [shared, refused] { (*shared)(refused); });
}

bool PromotionIcons::Admit(const std::shared_ptr<const engine::Sprite>& sprite, std::size_t bytes,
                           std::string& error) {
    std::vector<Held>& held = TheHeld();
    std::erase_if(held, [](const Held& h) { return h.sprite.expired(); });
    const std::size_t limit = budget > 0 ? budget : kBudgetBytes;
    const std::size_t now = HeldBytes();
    // An exact fit is admitted: at the default 64 MiB, sixteen icons of 4 MiB pass and a
    // seventeenth is refused.
    if (now + bytes > limit) {
        error = "the icons shown already hold " + std::to_string(now / 1024) + " KiB of " +
                std::to_string(limit / 1024) + " KiB";
        return false;
    }
    held.push_back(Held{sprite, bytes});
    return true;
}

std::size_t PromotionIcons::HeldBytes() {
    std::size_t total = 0;
    for (const Held& h : TheHeld())
        if (!h.sprite.expired()) total += h.bytes;
    return total;
}

void PromotionIcons::SetBudget(std::size_t bytes) {
    budget = bytes;
}

int PromotionIcons::InFlight() {
    return TheQueue().inFlight;
}

int PromotionIcons::Waiting() {
    return static_cast<int>(TheQueue().waiting.size());
}
