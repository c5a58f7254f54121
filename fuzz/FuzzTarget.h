#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace fuzz {

using TargetFunction = int (*)(const std::uint8_t* data, std::size_t size);

/// Puts a target in the replay program's table (see FuzzReplay.cpp).
struct Registration {
    Registration(const char* name, TargetFunction function);
};

/// A fresh empty folder for the run, removed when the program ends.
std::filesystem::path ScratchFolder(const std::string& name);
/// Sends the engine's log lines nowhere, so a run is not slowed or flooded by them.
void QuietLog();
/// Stops the program when `ok` is false: a broken invariant is a finding like a crash.
void Check(bool ok, const char* what);

}  // namespace fuzz

// One target per file. Under libFuzzer the body is the fuzzer's entry point; with the normal
// compiler it joins the replay program that runs a corpus through it.
#ifdef KEYHOLE_LIBFUZZER
#define KEYHOLE_FUZZ_TARGET(name)                                                       \
    static int FuzzOne_##name(const std::uint8_t* data, std::size_t size);              \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
        return FuzzOne_##name(data, size);                                              \
    }                                                                                   \
    static int FuzzOne_##name(const std::uint8_t* data, std::size_t size)
#else
#define KEYHOLE_FUZZ_TARGET(name)                                                   \
    static int FuzzOne_##name(const std::uint8_t* data, std::size_t size);          \
    static const fuzz::Registration fuzzRegistration_##name(#name, FuzzOne_##name); \
    static int FuzzOne_##name(const std::uint8_t* data, std::size_t size)
#endif
