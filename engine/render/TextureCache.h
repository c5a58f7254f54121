#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/MainThread.h"
#include "engine/media/PixelBuffer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

/// What a cache entry holds: a sprite's texture, a pre-scaled copy of it, the texture of a
/// drawn rectangle's label, a text's texture, or a sprite's decoded pixels not yet uploaded.
enum class TextureKind : std::uint8_t { Sprite, Sized, Label, Text, Pixels };

/// Names one cache entry: a sprite's id (and the copy's size) or a text's key.
struct TextureKey {
    TextureKind kind = TextureKind::Sprite;
    std::uint64_t id = 0;
    int width = 0;  // pre-scaled copies
    int height = 0;
    std::string text;  // texts
    bool operator==(const TextureKey&) const = default;
    static TextureKey Of(TextureKind kind, std::uint64_t id, int width = 0, int height = 0) {
        TextureKey key;
        key.kind = kind;
        key.id = id;
        key.width = width;
        key.height = height;
        return key;
    }
};

/// The textures of one renderer and the decoded pixels waiting to become textures, under one byte
/// budget. When an addition goes over it, the entries used longest ago go first, never one used
/// in the current frame (a frame needing more than the budget still draws whole; the cache
/// shrinks back at the frame's end). A sprite's entries go once the sprite is gone; a text's
/// texture when it has not been drawn for a while (a changing counter would otherwise keep one
/// texture per value it ever showed). Main thread only.
class TextureCache {
  public:
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    /// The budget when none is set: a few rooms of full-screen pictures.
    static constexpr std::size_t kDefaultBudget = std::size_t{96} << 20;
    /// Text textures not drawn for this many frames are dropped.
    static constexpr std::uint64_t kTextKeepFrames = 120;

    explicit TextureCache(SDL_Renderer* renderer);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// Bytes of textures and pixels kept at most (beyond what one frame uses).
    void SetBudget(std::size_t bytes);
    std::size_t Budget() const { return budget; }
    /// Bytes held now (4 per texel or pixel).
    std::size_t Bytes() const { return bytes; }
    /// Entries of one kind.
    std::size_t Count(TextureKind kind) const;

    /// The texture under `key`, marked used in this frame; null when there is none.
    const Texture* Find(const TextureKey& key);
    /// Uploads straight-alpha pixels as a blended texture under `key`, kept while `owner` lives
    /// (texts: while drawn); null with `error` set when the renderer refuses.
    const Texture* Upload(const TextureKey& key, const PixelBuffer& pixels, LifeToken owner,
                          std::string& error);
    /// Takes over a texture made elsewhere (a pre-scaled copy drawn on the renderer).
    const Texture* Adopt(const TextureKey& key, SDL_Texture* texture, int width, int height,
                         LifeToken owner);
    /// Whether there is an entry under `key`.
    bool Has(const TextureKey& key) const { return entries.contains(key); }
    /// Lets go of the entry under `key`, if any.
    void Drop(const TextureKey& key);
    /// Keeps a sprite's decoded pixels until they are taken (for upload) or pushed out.
    void KeepPixels(std::uint64_t spriteId, std::shared_ptr<const PixelBuffer> pixels,
                    LifeToken owner);
    /// The pixels kept for a sprite, let go by the cache; null when there are none.
    std::shared_ptr<const PixelBuffer> TakePixels(std::uint64_t spriteId);
    bool HasPixels(std::uint64_t spriteId) const;
    /// Uploads kept pixels as a sprite's texture, about kUploadStep bytes a call: a small
    /// picture whole, a big one a band of rows at a time (its pixels stay kept, and count as
    /// waiting, until its last band is in). False when none were kept.
    bool UploadKeptPixels();
    /// What one call of UploadKeptPixels uploads at most (one band of a big picture): a whole
    /// backdrop in one frame is over a frame's time on a software GL driver.
    static constexpr std::size_t kUploadStep = std::size_t{2} << 20;
    /// Sprites whose pixels are kept, not uploaded yet.
    std::size_t KeptPixels() const { return keptPixels; }

    /// Ends a frame: drops the entries of sprites that are gone and of texts not drawn lately,
    /// then trims to the budget.
    void EndFrame();

  private:
    struct Entry {
        Texture texture;
        std::shared_ptr<const PixelBuffer> pixels;
        LifeToken owner;
        bool owned = false;  // dies with its owner (texts have none)
        std::size_t bytes = 0;
        std::uint64_t lastUsed = 0;
    };
    struct KeyHash {
        std::size_t operator()(const TextureKey& k) const;
    };

    const Texture* Insert(const TextureKey& key, Entry entry);
    void Erase(std::unordered_map<TextureKey, Entry, KeyHash>::iterator it);
    // Drops the least recently used entries not used in this frame until within `limit`.
    void Trim(std::size_t limit);

    // A big picture being uploaded band by band; its pixels stay kept until it is whole.
    struct Partial {
        std::uint64_t spriteId = 0;
        SDL_Texture* texture = nullptr;
        int rowsDone = 0;
    };
    // Lets go of the picture being uploaded in bands (its pixels were taken or let go).
    void DropPartial();

    SDL_Renderer* renderer = nullptr;
    Partial partial;
    std::unordered_map<TextureKey, Entry, KeyHash> entries;
    std::size_t budget = kDefaultBudget;
    std::size_t bytes = 0;
    std::size_t keptPixels = 0;
    std::uint64_t frame = 1;
};

}  // namespace engine
