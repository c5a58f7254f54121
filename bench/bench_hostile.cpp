// Checking a content folder of hostile files at full size: a 24 KB scene of 12,000 nested arrays,
// 7,500 nested children, a picture header claiming 65535 x 65535, a GIF and an XCF under .png
// names. The goal: well under a second, and peak memory a few megabytes above an empty check.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/ContentChecker.h"

namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so the file is flushed and closed by the end of the statement.
void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Most significant byte first, as PNG stores its numbers: 65535 becomes 00 00 FF FF.
std::string BigEndian(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// Returns an empty path when no folder can be made; otherwise the caller has to remove it.
fs::path MakeHostileFolder() {
    std::string pattern = (fs::temp_directory_path() / "keyhole-bench-hostile-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return {};
    const fs::path dir = pattern;
    Write(dir / "scenes/Arrays.json",
          R"({"objects":[{"name":"A","components":[{"type":"SpriteRenderer","color":)" +
              std::string(12000, '[') + std::string(12000, ']') + "}]}]}");
    std::string children;
    // Wraps the text from the inside out, 26 characters a level, so 7,500 levels come to 195,000
    // bytes.
    for (int i = 0; i < 7500; ++i) children = R"({"name":"a","children":[)" + children + "]}";
    Write(dir / "scenes/Children.json", R"({"objects":[)" + children + "]}");
    // Lengths are given explicitly because a plain literal would end at its first zero byte. The
    // header data adds up to the declared 13 bytes (4 + 4 + 5), and the file stops right after it,
    // with no picture data.
    Write(dir / "assets/huge.png", std::string("\x89PNG\r\n\x1a\n", 8) + BigEndian(13) + "IHDR" +
                                       BigEndian(65535) + BigEndian(65535) +
                                       std::string("\x08\x06\0\0\0", 5) + BigEndian(0));
    Write(dir / "assets/gif.png", std::string("GIF89a\x01\0\x01\0\0\0\0;", 14));
    Write(dir / "assets/xcf.png", std::string("gimp xcf file\0", 14) + BigEndian(65535) +
                                      BigEndian(65535) + std::string(47, '\0'));
    return dir;
}

long PeakKilobytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_CheckHostileFolder(benchmark::State& state) {
    const fs::path dir = MakeHostileFolder();
    if (dir.empty()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    // Taken after the files are built, so the strings made for them are not counted as growth. As
    // the peak never falls, a check that stays below it reports 0.
    const long before = PeakKilobytes();
    std::size_t problems = 0;
    for (auto _ : state) problems = engine::ContentChecker::Run(dir).size();
    state.counters["problems"] = static_cast<double>(problems);
    state.counters["peak_growth_kb"] = static_cast<double>(PeakKilobytes() - before);
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_CheckHostileFolder)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
