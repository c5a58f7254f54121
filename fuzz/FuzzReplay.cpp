// Runs fuzz targets over saved inputs with the normal compiler: `fuzz-replay TARGET PATH...`
// feeds every file under each PATH (folders are walked, a missing one is skipped) to TARGET.
// A crash or a failed check stops the program; ctest runs it over each corpus and past crash.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "FuzzTarget.h"

namespace fuzz {
namespace {

std::map<std::string, TargetFunction>& Targets() {
    static std::map<std::string, TargetFunction> targets;
    return targets;
}

std::vector<std::filesystem::path> InputsUnder(const std::filesystem::path& path) {
    std::vector<std::filesystem::path> inputs;
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
        inputs.push_back(path);
    } else if (std::filesystem::is_directory(path, ec)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path, ec)) {
            if (entry.is_regular_file()) inputs.push_back(entry.path());
        }
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

}  // namespace

Registration::Registration(const char* name, TargetFunction function) {
    Targets()[name] = function;
}

}  // namespace fuzz

int main(int argc, char** argv) {
    auto& targets = fuzz::Targets();
    if (argc < 3 || !targets.count(argv[1])) {
        std::fprintf(stderr, "usage: fuzz-replay TARGET PATH...\ntargets:");
        for (const auto& [name, fn] : targets) std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    const fuzz::TargetFunction target = targets[argv[1]];
    int count = 0;
    for (int i = 2; i < argc; ++i) {
        for (const auto& input : fuzz::InputsUnder(argv[i])) {
            std::ifstream in(input, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
            std::fprintf(stderr, "%s\n", input.c_str());
            target(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            ++count;
        }
    }
    std::fprintf(stderr, "%s: %d inputs replayed\n", argv[1], count);
    // An empty corpus would make the test pass while checking nothing.
    return count > 0 ? 0 : 1;
}
