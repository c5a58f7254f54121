#include "engine/media/PixelBuffer.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <system_error>

// Only the two picture formats content and downloads may use are compiled in.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 16384
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {

// Larger pictures than this are refused rather than decoded: no sprite or screenshot needs them.
constexpr int kMaxSide = STBI_MAX_DIMENSIONS;
// 64 MB of pixels at most.
constexpr long long kMaxPixels = 4096LL * 4096;
// No picture file of that size is larger than this.
constexpr std::uintmax_t kMaxFileBytes = 64u * 1024 * 1024;

std::uint32_t BigEndian(std::span<const std::uint8_t> d, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | d[at + static_cast<std::size_t>(i)];
    return v;
}

// The picture's size as its header states it; "" when found, else what is wrong.
std::string HeaderSize(std::string_view format, std::span<const std::uint8_t> d, int& w, int& h) {
    if (format == "PNG") {
        // Signature, then the IHDR chunk: length 13, "IHDR", width, height.
        if (d.size() < 24 || BigEndian(d, 8, 4) != 13 || std::memcmp(&d[12], "IHDR", 4) != 0)
            return "no IHDR chunk first";
        const std::uint32_t pw = BigEndian(d, 16, 4), ph = BigEndian(d, 20, 4);
        w = static_cast<int>(std::min<std::uint32_t>(pw, std::numeric_limits<int>::max()));
        h = static_cast<int>(std::min<std::uint32_t>(ph, std::numeric_limits<int>::max()));
        return {};
    }
    // JPEG: walk the marker segments up to the first start-of-frame.
    std::size_t at = 2;
    while (at + 1 < d.size()) {
        if (d[at] != 0xFF) return "a segment does not start with a marker";
        while (at < d.size() && d[at] == 0xFF) ++at;
        if (at >= d.size()) break;
        const std::uint8_t marker = d[at++];
        if (marker == 0xD9) return "it ends before its frame header";
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;  // no length
        if (at + 2 > d.size()) break;
        const std::uint32_t length = BigEndian(d, at, 2);
        if (length < 2) return "a segment has a bad length";
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7 || at + 7 > d.size()) break;
            h = static_cast<int>(BigEndian(d, at + 3, 2));
            w = static_cast<int>(BigEndian(d, at + 5, 2));
            return {};
        }
        at += length;
    }
    return "it ends before its frame header";
}

// The decoder trusts the code counts of a Huffman table: more than 256 codes write past its
// table. Every table is checked, those between the scans of a progressive picture too, reading
// each as the decoder does (a table that runs past its segment or the file still counts). It
// also decodes a scan with whatever a table it was never given holds, reading out of bounds:
// every table a scan decodes with must have been defined before it.
std::string HuffmanTableProblem(std::span<const std::uint8_t> d) {
    bool defined[2][4] = {};
    bool progressive = false;
    std::size_t at = 2;
    while (at + 1 < d.size()) {
        if (d[at] != 0xFF) {  // coded data of a scan
            ++at;
            continue;
        }
        const std::uint8_t marker = d[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0x00 || marker == 0x01 || marker == 0xD8 ||
            (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        if (marker == 0xD9 || at + 4 > d.size()) return {};
        const std::size_t length = BigEndian(d, at + 2, 2);
        if (marker == 0xC2) progressive = true;
        if (marker == 0xC4) {
            std::size_t p = at + 4;
            long remaining = static_cast<long>(length) - 2;
            while (remaining > 0 && p < d.size()) {
                if ((d[p] >> 4) <= 1 && (d[p] & 15) <= 3) defined[d[p] >> 4][d[p] & 15] = true;
                // The decoder reads zeros past the end of the file.
                std::size_t codes = 0;
                for (std::size_t i = 1; i <= 16 && p + i < d.size(); ++i) codes += d[p + i];
                if (codes > 256) return "a Huffman table has more than 256 codes";
                p += 17 + codes;
                remaining -= static_cast<long>(17 + codes);
            }
        }
        if (marker == 0xDA && at + 5 < d.size()) {
            const std::size_t components = d[at + 4];
            const std::size_t after = at + 5 + 2 * components;
            if (after + 2 < d.size()) {
                // A progressive scan decodes either DC (first pass only) or AC coefficients.
                const bool dc = !progressive || (d[after] == 0 && (d[after + 2] >> 4) == 0);
                const bool ac = !progressive || d[after] != 0;
                for (std::size_t i = 0; i < components; ++i) {
                    const std::uint8_t tables = d[at + 6 + 2 * i];
                    const int dcTable = tables >> 4, acTable = tables & 15;
                    if ((dc && dcTable <= 3 && !defined[0][dcTable]) ||
                        (ac && acTable <= 3 && !defined[1][acTable]))
                        return "a scan uses a Huffman table that is not defined";
                }
            }
        }
        at += 2 + std::max<std::size_t>(length, 2);
    }
    return {};
}

// The decoder grows its image data buffer to what a chunk claims before it reads the chunk, so a
// few bytes claiming a gigabyte would make it allocate one. Each image data chunk must fit in the
// file; then the buffer never exceeds twice the file.
std::string PngChunkProblem(std::span<const std::uint8_t> d) {
    for (std::size_t at = 8; at + 8 <= d.size();) {
        const std::size_t length = BigEndian(d, at, 4);
        if (std::memcmp(&d[at + 4], "IEND", 4) == 0) break;
        if (std::memcmp(&d[at + 4], "IDAT", 4) == 0 && length > d.size() - at - 8)
            return "an image data chunk runs past the end of the file";
        at += 12 + length;
    }
    return {};
}

// The decoder copies the first image data chunk into a buffer it has not made yet, so an empty
// first chunk copies from a null pointer. Empty image data chunks carry nothing: a copy of the
// file without them decodes to the same picture. Empty when the file has none to drop.
std::vector<std::uint8_t> WithoutEmptyImageData(std::span<const std::uint8_t> d) {
    constexpr std::size_t kSignature = 8, kChunkFrame = 12;  // length, type, data, CRC
    auto emptyImageData = [&](std::size_t at) {
        return at + 8 <= d.size() && BigEndian(d, at, 4) == 0 &&
               std::memcmp(&d[at + 4], "IDAT", 4) == 0;
    };
    std::size_t at = kSignature;
    while (at + 8 <= d.size() && !emptyImageData(at)) at += kChunkFrame + BigEndian(d, at, 4);
    if (at + 8 > d.size()) return {};
    std::vector<std::uint8_t> kept(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(at));
    while (at + 8 <= d.size()) {
        const std::size_t end =
            std::min<std::size_t>(d.size(), at + kChunkFrame + BigEndian(d, at, 4));
        if (!emptyImageData(at)) kept.insert(kept.end(), d.begin() + at, d.begin() + end);
        at = end;
    }
    kept.insert(kept.end(), d.begin() + std::min(at, d.size()), d.end());
    return kept;
}

}  // namespace

PixelBuffer::PixelBuffer(int w, int h, Rgba fill) {
    if (w <= 0 || h <= 0) return;
    width = w;
    height = h;
    bytes.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        bytes[i] = fill.r;
        bytes[i + 1] = fill.g;
        bytes[i + 2] = fill.b;
        bytes[i + 3] = fill.a;
    }
}

Rgba PixelBuffer::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Rgba{0, 0, 0, 0};
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return Rgba{bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]};
}

void PixelBuffer::Set(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    bytes[i] = c.r;
    bytes[i + 1] = c.g;
    bytes[i + 2] = c.b;
    bytes[i + 3] = c.a;
}

std::string_view PixelBuffer::FormatOf(std::span<const std::uint8_t> data) {
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (data.size() >= sizeof kPng && std::equal(std::begin(kPng), std::end(kPng), data.begin()))
        return "PNG";
    if (data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return "JPEG";
    return {};
}

bool PixelBuffer::SizeOf(std::span<const std::uint8_t> bytes, int& width, int& height) {
    const std::string_view format = FormatOf(bytes);
    int w = 0, h = 0;
    if (format.empty() || !HeaderSize(format, bytes, w, h).empty()) return false;
    width = w;
    height = h;
    return true;
}

std::string PixelBuffer::Inspect(std::span<const std::uint8_t> data, int& w, int& h) {
    w = h = 0;
    if (data.empty()) return "image data is empty";
    // The signature picks the decoder; nothing else is ever tried on the bytes.
    const std::string_view format = FormatOf(data);
    if (format.empty()) return "not a PNG or JPEG picture (unknown signature)";
    if (data.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return "image data is too large";
    // The header alone gives the size, so an oversized picture costs nothing to refuse.
    if (std::string problem = HeaderSize(format, data, w, h); !problem.empty())
        return "damaged " + std::string(format) + " header (" + problem + ")";
    if (std::string problem = format == "JPEG" ? HuffmanTableProblem(data) : PngChunkProblem(data);
        !problem.empty())
        return "damaged " + std::string(format) + " picture (" + problem + ")";
    if (w <= 0 || h <= 0) return "the picture has no pixels";
    if (w > kMaxSide || h > kMaxSide || static_cast<long long>(w) * h > kMaxPixels)
        return "image is too large: " + std::to_string(w) + "x" + std::to_string(h) + " (at most " +
               std::to_string(kMaxSide) + " pixels a side and " + std::to_string(kMaxPixels) +
               " in all)";
    return {};
}

PixelBufferResult PixelBuffer::Decode(std::span<const std::uint8_t> data) {
    PixelBufferResult result;
    int w = 0, h = 0, channels = 0;
    if (std::string problem = Inspect(data, w, h); !problem.empty()) {
        result.error = std::move(problem);
        return result;
    }
    const std::string_view format = FormatOf(data);
    const std::vector<std::uint8_t> cleaned =
        format == "PNG" ? WithoutEmptyImageData(data) : std::vector<std::uint8_t>{};
    const std::span<const std::uint8_t> decoded = cleaned.empty() ? data : cleaned;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(decoded.data(), static_cast<int>(decoded.size()), &w, &h, &channels,
                              4),
        stbi_image_free);
    if (!pixels) {
        result.error = std::string("cannot decode the ") + std::string(format) + " picture (" +
                       stbi_failure_reason() + ")";
        return result;
    }
    PixelBuffer out(w, h);
    std::memcpy(out.bytes.data(), pixels.get(), out.bytes.size());
    result.pixels = std::move(out);
    return result;
}

namespace {

// The whole file, or "" in `error` and nothing read when it is too large or cannot be opened.
std::vector<std::uint8_t> ReadPictureFile(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    const auto fileSize = std::filesystem::file_size(path, ec);
    if (!ec && fileSize > kMaxFileBytes) {
        error = path.string() + ": image file is too large";
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open image file " + path.string();
        return {};
    }
    // In one read where the size is known: byte by byte through a stream iterator, a backdrop's
    // few megabytes cost more than everything else a scene load does with it.
    std::vector<std::uint8_t> data;
    if (!ec) {
        data.resize(static_cast<std::size_t>(fileSize));
        in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
        data.resize(static_cast<std::size_t>(in.gcount()));
        if (in.gcount() == static_cast<std::streamsize>(fileSize) && in.peek() == EOF) return data;
    }
    // Grown (or of unknown size) while read: the rest as it comes.
    data.insert(data.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return data;
}

}  // namespace

std::string PixelBuffer::InspectFile(const std::filesystem::path& path, int& w, int& h) {
    std::string error;
    const std::vector<std::uint8_t> data = ReadPictureFile(path, error);
    if (!error.empty()) return error;
    if (std::string problem = Inspect(data, w, h); !problem.empty())
        return path.string() + ": " + problem;
    return {};
}

PixelBufferResult PixelBuffer::LoadFile(const std::filesystem::path& path) {
    std::string error;
    const std::vector<std::uint8_t> data = ReadPictureFile(path, error);
    if (!error.empty()) return PixelBufferResult{{}, error};
    PixelBufferResult result = Decode(data);
    if (!result.Ok()) result.error = path.string() + ": " + result.error;
    return result;
}

}  // namespace engine
