/*
 * Holds SDL textures and decoded pixels in one map under a byte budget. Decoded pixels wait as
 * entries of their own until they are uploaded, whole or in bands over several calls, and a sprite
 * texture replaces them. Finding or inserting an entry stamps it with the current frame number,
 * and that stamp decides what trimming may remove. Additions go through Insert and removals
 * through Erase, which together keep the byte total and the count of waiting pixels right; only
 * the destructor bypasses them.
 */
#include "engine/render/TextureCache.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

namespace {

std::size_t TexelBytes(int width, int height) {
    // Four bytes a pixel, widened before multiplying so that large sizes do not overflow an int; a
    // negative side counts as 0. 256 x 128 gives 131072.
    return static_cast<std::size_t>(std::max(width, 0)) *
           static_cast<std::size_t>(std::max(height, 0)) * 4;
}

}  // namespace

std::size_t TextureCache::KeyHash::operator()(const TextureKey& k) const {
    std::size_t h = std::hash<std::uint64_t>{}(k.id);
    h ^= (static_cast<std::size_t>(k.kind) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
    // Widened first: shifting a 32-bit size_t (wasm32) by 32 is undefined.
    h ^= static_cast<std::size_t>(
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.width)) << 32) ^
        static_cast<std::uint32_t>(k.height));
    if (!k.text.empty()) h ^= std::hash<std::string>{}(k.text) + (h << 6) + (h >> 2);
    return h;
}

TextureCache::TextureCache(SDL_Renderer* r) : renderer(r) {}

TextureCache::~TextureCache() {
    // The half-uploaded texture is not in the map, so the loop below would miss it. The renderer
    // must still exist while its textures are destroyed.
    DropPartial();
    for (auto& [key, entry] : entries)
        if (entry.texture.texture) SDL_DestroyTexture(entry.texture.texture);
}

void TextureCache::SetBudget(std::size_t b) {
    budget = b;
    Trim(budget);
}

std::size_t TextureCache::Count(TextureKind kind) const {
    return static_cast<std::size_t>(std::count_if(
        entries.begin(), entries.end(), [&](const auto& e) { return e.first.kind == kind; }));
}

// Returns nullptr for an entry that holds only pixels. A hit is stamped with this frame, which
// protects it from Trim until the frame ends; the pointer is good until the entry is erased.
const TextureCache::Texture* TextureCache::Find(const TextureKey& key) {
    auto it = entries.find(key);
    if (it == entries.end() || !it->second.texture.texture) return nullptr;
    it->second.lastUsed = frame;
    return &it->second.texture;
}

const TextureCache::Texture* TextureCache::Upload(const TextureKey& key, const PixelBuffer& pixels,
                                                  LifeToken owner, std::string& error) {
    if (pixels.IsEmpty()) {
        error = "no pixels";
        return nullptr;
    }
    // Room first, so the old textures are gone before the new one is made.
    Trim(budget > TexelBytes(pixels.Width(), pixels.Height())
             ? budget - TexelBytes(pixels.Width(), pixels.Height())
             : 0);
    // The source bytes run R, G, B, A while the texture uses ARGB8888. Both take four bytes a
    // pixel, so size and pitch carry over.
    std::vector<std::uint8_t> argb(pixels.Bytes().size());
    const int pitch = pixels.Width() * 4;
    if (SDL_ConvertPixels(pixels.Width(), pixels.Height(), SDL_PIXELFORMAT_RGBA32,
                          pixels.Bytes().data(), pitch, SDL_PIXELFORMAT_ARGB8888, argb.data(),
                          pitch) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                          pixels.Width(), pixels.Height());
    if (!texture) {
        error = SDL_GetError();
        return nullptr;
    }
    if (SDL_UpdateTexture(texture, nullptr, argb.data(), pitch) != 0 ||
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND) != 0) {
        error = SDL_GetError();
        // Not in the cache yet, so nothing else would free it.
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return Adopt(key, texture, pixels.Width(), pixels.Height(), std::move(owner));
}

const TextureCache::Texture* TextureCache::Adopt(const TextureKey& key, SDL_Texture* texture,
                                                 int width, int height, LifeToken owner) {
    Entry entry;
    entry.texture = Texture{texture, width, height};
    // Text has no owner whose end could remove it; EndFrame drops it by age instead.
    entry.owned = key.kind != TextureKind::Text;
    entry.owner = std::move(owner);
    entry.bytes = TexelBytes(width, height);
    return Insert(key, std::move(entry));
}

void TextureCache::KeepPixels(std::uint64_t spriteId, std::shared_ptr<const PixelBuffer> pixels,
                              LifeToken owner) {
    if (!pixels || pixels->IsEmpty()) return;
    Entry entry;
    entry.bytes = TexelBytes(pixels->Width(), pixels->Height());
    entry.pixels = std::move(pixels);
    entry.owned = true;
    entry.owner = std::move(owner);
    // The test keeps the unsigned subtraction from wrapping: a budget of 100 and an entry of 40
    // trim to 60, while an entry of 150 trims to 0.
    Trim(budget > entry.bytes ? budget - entry.bytes : 0);
    Insert(TextureKey::Of(TextureKind::Pixels, spriteId), std::move(entry));
}

std::shared_ptr<const PixelBuffer> TextureCache::TakePixels(std::uint64_t spriteId) {
    auto it = entries.find(TextureKey::Of(TextureKind::Pixels, spriteId));
    if (it == entries.end()) return nullptr;
    // Moved out first, since Erase destroys the entry.
    std::shared_ptr<const PixelBuffer> pixels = std::move(it->second.pixels);
    Erase(it);
    return pixels;
}

void TextureCache::Drop(const TextureKey& key) {
    if (auto it = entries.find(key); it != entries.end()) Erase(it);
}

bool TextureCache::UploadKeptPixels() {
    auto it = entries.end();
    // A picture begun earlier is finished before another starts. Erase drops the partial texture
    // along with its pixels, so the entry looked up here still exists. Otherwise the map's order
    // picks the next one, not the order of arrival.
    if (partial.texture) {
        it = entries.find(TextureKey::Of(TextureKind::Pixels, partial.spriteId));
    } else {
        it = std::find_if(entries.begin(), entries.end(),
                          [](const auto& e) { return e.first.kind == TextureKind::Pixels; });
    }
    if (it == entries.end()) return false;
    const std::uint64_t id = it->first.id;
    const PixelBuffer& pixels = *it->second.pixels;
    const int width = pixels.Width(), height = pixels.Height(), pitch = width * 4;
    // As many whole rows as fit in one step, but at least one. Were the step 1048576 bytes, a
    // picture 1024 pixels wide (pitch 4096) would go 256 rows at a time.
    const int band = std::max(1, static_cast<int>(kUploadStep / static_cast<std::size_t>(pitch)));
    // Pixels whose sprite is gone also come this way: they are erased without an upload, and the
    // call still counts as a step.
    if (!partial.texture && (height <= band || it->second.owner.expired())) {
        std::shared_ptr<const PixelBuffer> whole = std::move(it->second.pixels);
        LifeToken owner = it->second.owner;
        Erase(it);
        std::string error;
        // One that cannot be uploaded now is told when it is drawn.
        if (!owner.expired()) Upload(TextureKey::Of(TextureKind::Sprite, id), *whole, owner, error);
        return true;
    }
    if (!partial.texture) {
        SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STATIC, width, height);
        if (!texture || SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND) != 0) {
            // Left to its first draw, which uploads it whole and tells what went wrong.
            if (texture) SDL_DestroyTexture(texture);
            std::shared_ptr<const PixelBuffer> left = std::move(it->second.pixels);
            LifeToken owner = it->second.owner;
            Erase(it);
            std::string error;
            Upload(TextureKey::Of(TextureKind::Sprite, id), *left, owner, error);
            return true;
        }
        partial = Partial{id, texture, 0};
    }
    // The last band may be shorter: 600 rows in bands of 256 go as 256, 256 and 88.
    const int rows = std::min(band, height - partial.rowsDone);
    std::vector<std::uint8_t> argb(static_cast<std::size_t>(rows) * pitch);
    const std::uint8_t* from =
        pixels.Bytes().data() + static_cast<std::size_t>(partial.rowsDone) * pitch;
    const SDL_Rect rect{0, partial.rowsDone, width, rows};
    if (SDL_ConvertPixels(width, rows, SDL_PIXELFORMAT_RGBA32, from, pitch,
                          SDL_PIXELFORMAT_ARGB8888, argb.data(), pitch) != 0 ||
        SDL_UpdateTexture(partial.texture, &rect, argb.data(), pitch) != 0) {
        // A failed band gives up the banded texture and tries the whole picture in one go. The
        // kept pixels are gone either way.
        DropPartial();
        std::shared_ptr<const PixelBuffer> left = std::move(it->second.pixels);
        LifeToken owner = it->second.owner;
        Erase(it);
        std::string error;
        Upload(TextureKey::Of(TextureKind::Sprite, id), *left, owner, error);
        return true;
    }
    partial.rowsDone += rows;
    if (partial.rowsDone < height) return true;
    // Whole: the texture takes the pixels' place.
    SDL_Texture* texture = std::exchange(partial.texture, nullptr);
    // Must be cleared before Erase, which would otherwise destroy the finished texture as this
    // sprite's partial one.
    partial = Partial{};
    LifeToken owner = it->second.owner;
    Erase(it);
    // No trim is needed: the texture counts as many bytes as the pixels just erased.
    Adopt(TextureKey::Of(TextureKind::Sprite, id), texture, width, height, owner);
    return true;
}

void TextureCache::DropPartial() {
    if (partial.texture) SDL_DestroyTexture(partial.texture);
    partial = Partial{};
}

bool TextureCache::HasPixels(std::uint64_t spriteId) const {
    return entries.contains(TextureKey::Of(TextureKind::Pixels, spriteId));
}

const TextureCache::Texture* TextureCache::Insert(const TextureKey& key, Entry entry) {
    entry.lastUsed = frame;
    // The old entry has to go first, because emplace leaves an existing key untouched and the new
    // texture would be lost. Replacing pixels also restarts a partial upload of them.
    if (auto old = entries.find(key); old != entries.end()) Erase(old);
    bytes += entry.bytes;
    if (key.kind == TextureKind::Pixels) ++keptPixels;
    auto [it, added] = entries.emplace(key, std::move(entry));
    (void)added;
    return it->second.texture.texture ? &it->second.texture : nullptr;
}

void TextureCache::Erase(std::unordered_map<TextureKey, Entry, KeyHash>::iterator it) {
    // Pixels taken or let go half uploaded: the bands made so far go with them.
    if (it->first.kind == TextureKind::Pixels && partial.texture &&
        partial.spriteId == it->first.id)
        DropPartial();
    if (it->second.texture.texture) SDL_DestroyTexture(it->second.texture.texture);
    bytes -= it->second.bytes;
    if (it->first.kind == TextureKind::Pixels) --keptPixels;
    entries.erase(it);
}

// Removes the least recently used entries until the total is within the limit. Entries used in the
// current frame are spared, so the total can stay above it. With 150 bytes, a limit of 100 and
// older entries of 30, 40 and 50 bytes, the first two go: 150, 120, 80.
void TextureCache::Trim(std::size_t limit) {
    if (bytes <= limit) return;
    std::vector<std::pair<std::uint64_t, const TextureKey*>> order;
    order.reserve(entries.size());
    for (const auto& [key, entry] : entries)
        if (entry.lastUsed < frame) order.emplace_back(entry.lastUsed, &key);
    std::sort(order.begin(), order.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // Keys are copied because erasing an entry frees the key that the sorted list points to.
    std::vector<TextureKey> drop;
    std::size_t left = bytes;
    for (const auto& [used, key] : order) {
        if (left <= limit) break;
        left -= entries.find(*key)->second.bytes;
        drop.push_back(*key);
    }
    for (const TextureKey& key : drop) Erase(entries.find(key));
}

void TextureCache::EndFrame() {
    for (auto it = entries.begin(); it != entries.end();) {
        const Entry& e = it->second;
        // Were the keep time 10 frames, a text last drawn in frame 5 would survive the end of
        // frame 15 and go at the end of 16.
        const bool gone = e.owned ? e.owner.expired() : e.lastUsed + kTextKeepFrames < frame;
        // Pre-scaled copies are made for the sizes drawn now; one not drawn lately is another
        // animation's leftover.
        const bool stale =
            it->first.kind == TextureKind::Sized && e.lastUsed + kTextKeepFrames < frame;
        if (gone || stale) {
            // Taken before erasing, which invalidates only the erased iterator.
            auto next = std::next(it);
            Erase(it);
            it = next;
        } else {
            ++it;
        }
    }
    // What this frame drew stays, even over the budget: the next frame most likely draws it too.
    Trim(budget);
    // Advanced after the trim, so that what was just drawn is still spared there; from here on it
    // can be trimmed until it is used again.
    ++frame;
}

}  // namespace engine
