/*
 * Opens TrueType fonts through SDL2_ttf, measures text and renders it into RGBA pixel buffers.
 * Open looks in a process-wide table first, so requests for the same path and size share one Font
 * and its face. Measure and Render choose between a single-line and a wrapped path by the same
 * test. One mutex guards the library, the table and the faces; it is not recursive, so no method
 * may call another locking method while holding it.
 */
#include "engine/render/Font.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

// Owns the SDL2_ttf handle and closes it when the last shared_ptr to the face goes.
struct Font::Face {
    TTF_Font* ttf = nullptr;
    ~Face() {
        if (ttf) TTF_CloseFont(ttf);
    }
};

namespace {

// SDL2_ttf is not thread-safe: one lock guards the library, the face table and every face.
std::mutex& TtfMutex() {
    static std::mutex m;
    return m;
}

struct FontTable {
    std::filesystem::path defaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Keyed by path text and pixel size. The table holds a strong reference and entries are never
    // removed, so an opened font stays open even after its callers drop it.
    std::map<std::pair<std::string, int>, std::shared_ptr<Font>> open;
    bool initialised = false;
};

FontTable& Table() {
    static FontTable* table = new FontTable();  // lives to exit: faces outlast static teardown
    return *table;
}

// SDL2_ttf takes null-terminated strings, which a string_view does not promise, so the text is
// copied first.
std::string Cut(std::string_view text) {
    return std::string(text);
}

}  // namespace

Font::Font(std::shared_ptr<Face> f, int size) : face(std::move(f)), pixelSize(size) {}

Font::~Font() = default;

std::filesystem::path Font::DefaultPath() {
    std::lock_guard lock(TtfMutex());
    return Table().defaultPath;
}

void Font::SetDefaultPath(std::filesystem::path path) {
    std::lock_guard lock(TtfMutex());
    Table().defaultPath = std::move(path);
}

FontResult Font::OpenDefault(int pixelSize) {
    // DefaultPath releases the lock before Open takes it again; holding it across both calls would
    // deadlock.
    return Open(DefaultPath(), pixelSize);
}

FontResult Font::Open(const std::filesystem::path& path, int pixelSize) {
    // Clamping comes before the key is built, so requests for 600 and 512 both become 512 and
    // share one entry.
    pixelSize = std::clamp(pixelSize, 1, 512);
    std::lock_guard lock(TtfMutex());
    FontTable& table = Table();
    auto key = std::make_pair(path.string(), pixelSize);
    if (auto it = table.open.find(key); it != table.open.end()) return FontResult{it->second, {}};
    // The library is started on the first open that misses the table. The flag is set only on
    // success, so a failed start is tried again by the next such call.
    if (!table.initialised) {
        if (TTF_Init() != 0) return FontResult{nullptr, std::string("TTF_Init: ") + TTF_GetError()};
        table.initialised = true;
    }
    // With an error_code, a path that can't be queried counts as not found instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return FontResult{nullptr, "font file not found: " + path.string() +
                                       " (the DejaVu fonts come with fonts-dejavu-core)"};
    }
    TTF_Font* ttf = TTF_OpenFont(path.c_str(), pixelSize);
    if (!ttf) {
        return FontResult{nullptr, "cannot open font " + path.string() + ": " + TTF_GetError()};
    }
    auto face = std::make_shared<Face>();
    face->ttf = ttf;
    auto font = std::make_shared<Font>(std::move(face), pixelSize);
    // Only successful opens are stored, so a font file that was missing earlier can still be
    // opened later.
    table.open.emplace(key, font);
    return FontResult{font, {}};
}

int Font::LineHeight() const {
    std::lock_guard lock(TtfMutex());
    return TTF_FontLineSkip(face->ttf);
}

int Font::Height() const {
    std::lock_guard lock(TtfMutex());
    return TTF_FontHeight(face->ttf);
}

TextExtent Font::Measure(std::string_view text, int wrapWidth) const {
    if (text.empty()) return {};
    const std::string s = Cut(text);
    std::lock_guard lock(TtfMutex());
    // The plain call lays out one line and doesn't break at newlines, so text containing one takes
    // the wrapped route even without a wrap width. There a width of 0 breaks only at newlines.
    if (wrapWidth <= 0 && s.find('\n') == std::string::npos) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(face->ttf, s.c_str(), &w, &h) != 0) return {};
        return {w, h};
    }
    // Wrapped layout has no size query of its own; render once and read the surface.
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(face->ttf, s.c_str(), SDL_Color{255, 255, 255, 255},
                                       static_cast<Uint32>(std::max(0, wrapWidth)));
    if (!surface) return {};
    TextExtent extent{surface->w, surface->h};
    SDL_FreeSurface(surface);
    return extent;
}

PixelBuffer Font::Render(std::string_view text, Rgba color, TextAlign align, int wrapWidth) const {
    if (text.empty()) return {};
    const std::string s = Cut(text);
    const SDL_Color c{color.r, color.g, color.b, color.a};
    SDL_Surface* surface = nullptr;
    {
        // The lock covers only the work on the face; the finished surface belongs to this call, so
        // converting and copying it need no lock.
        std::lock_guard lock(TtfMutex());
        if (wrapWidth <= 0 && s.find('\n') == std::string::npos) {
            surface = TTF_RenderUTF8_Blended(face->ttf, s.c_str(), c);
        } else {
            // Alignment is state on the face, which other users of this Font share, so it is set
            // before each wrapped render and under the same lock.
            TTF_SetFontWrappedAlign(face->ttf, align == TextAlign::Left ? TTF_WRAPPED_ALIGN_LEFT
                                               : align == TextAlign::Center
                                                   ? TTF_WRAPPED_ALIGN_CENTER
                                                   : TTF_WRAPPED_ALIGN_RIGHT);
            surface = TTF_RenderUTF8_Blended_Wrapped(face->ttf, s.c_str(), c,
                                                     static_cast<Uint32>(std::max(0, wrapWidth)));
        }
    }
    if (!surface) {
        Log::Error(std::string("cannot render text \"") + s + "\": " + TTF_GetError());
        return {};
    }
    // RGBA32 means the bytes lie in memory as r, g, b, a on either endianness, four per pixel, as
    // the copy below expects.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) {
        Log::Error(std::string("cannot convert text surface: ") + SDL_GetError());
        return {};
    }
    PixelBuffer out(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Rows are copied one at a time because SDL may pad them while the output is packed. For a
    // width of 3 and a pitch of 16, row 1 is read from byte 16 but written at byte 12.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.Bytes().data() + static_cast<std::size_t>(y) * rgba->w * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

}  // namespace engine
