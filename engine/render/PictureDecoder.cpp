/*
 * Walks an object tree for the sprites it draws and decodes them on a work queue, so that a
 * painter holds their pixels before the first draw. A request filters its sprites on the main
 * thread, a queued job makes the pixels, and a closure posted back to the main thread hands them
 * over. The in-flight set and the batch counters change on the main thread alone, so they need no
 * lock.
 */
#include "engine/render/PictureDecoder.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/media/Sprite.h"
#include "engine/render/Painter.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

PictureDecoder* installed = nullptr;

// Tests the active flag of children but not of the object passed in, so a root that is still
// switched off yields its pictures. Repeats stay in the list; Request filters them by id.
void Collect(const Object& object, std::vector<std::shared_ptr<const Sprite>>& out) {
    for (const Renderer* renderer : object.GetComponents<Renderer>())
        if (renderer->Enabled()) renderer->AddPictures(out);
    const Transform* t = object.GetTransform();
    for (std::size_t i = 0; t && i < t->ChildCount(); ++i) {
        const Object* child = t->GetChild(i)->GetObject();
        if (child && child->ActiveSelf()) Collect(*child, out);
    }
}

}  // namespace

PictureDecoder::PictureDecoder(Painter& p, WorkQueue::Mode mode) : painter(p), queue(mode) {}

PictureDecoder::~PictureDecoder() {
    cancelled->store(true);
    if (installed == this) installed = nullptr;
}

void PictureDecoder::Install() {
    installed = this;
}

PictureDecoder* PictureDecoder::Current() {
    return installed;
}

std::shared_ptr<const PictureDecoder::Batch> PictureDecoder::Prepare(
    const std::vector<std::shared_ptr<const Sprite>>& sprites) {
    if (!installed) return std::make_shared<const Batch>();
    return installed->Request(sprites);
}

bool PictureDecoder::IsReady(const Batch& batch) {
    // Waits for everything the painter still has to upload, not just this batch's pictures.
    return batch.Done() && (!installed || installed->painter.PixelsWaiting() == 0);
}

std::vector<std::shared_ptr<const Sprite>> PictureDecoder::PicturesUnder(const Object& root) {
    std::vector<std::shared_ptr<const Sprite>> out;
    Collect(root, out);
    return out;
}

std::shared_ptr<const PictureDecoder::Batch> PictureDecoder::Request(
    const std::vector<std::shared_ptr<const Sprite>>& sprites) {
    auto batch = std::make_shared<Batch>();
    std::unordered_set<std::uint64_t> asked;
    for (const std::shared_ptr<const Sprite>& sprite : sprites) {
        // With A, A, null and B, where B can be drawn at once, only one job is posted and the
        // count is 1.
        if (!sprite || !asked.insert(sprite->Id()).second) continue;
        // Drawn already, decoded already, or drawn as boxes: nothing to do ahead.
        if (painter.CanDrawAtOnce(*sprite) || inFlight.contains(sprite->Id())) continue;
        inFlight.insert(sprite->Id());
        ++batch->count;
        ++batch->left;
        queue.Post(
            [this, sprite, batch, cancelled = cancelled, owner = std::weak_ptr<const void>(life)] {
                std::shared_ptr<const PixelBuffer> pixels;
                std::string error;
                if (!cancelled->load()) pixels = sprite->MakePixels(error);
                MainThread::Post(owner, [this, sprite, batch, pixels, error] {
                    inFlight.erase(sprite->Id());
                    --batch->left;
                    // A failure is told when the picture is drawn.
                    if (pixels) painter.KeepPixels(*sprite, pixels);
                });
            });
    }
    return batch;
}

}  // namespace engine
