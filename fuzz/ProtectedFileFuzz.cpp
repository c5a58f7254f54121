// The protected file reader over any bytes in place of a sealed file. The key is fixed so the
// seeds (sealed under it) open; what opens must then be a save the document reader can judge.
#include <fstream>
#include <string>

#include "FuzzTarget.h"
#include "engine/storage/Paths.h"
#include "engine/storage/ProtectedFileStore.h"
#include "game/Manager/TheDataManager.h"

namespace {

/// The key the seed files are sealed under (the seal tool: `fuzz-replay seal_protected_file`).
constexpr char kKeyByte = 'K';

const engine::ProtectedFileStore& Store() {
    static const engine::ProtectedFileStore store = [] {
        fuzz::QuietLog();
        engine::Paths::SetRoot(fuzz::ScratchFolder("protected"));
        std::filesystem::create_directories(engine::ProtectedFileStore::KeyPath().parent_path());
        std::ofstream(engine::ProtectedFileStore::KeyPath(), std::ios::binary)
            << std::string(32, kKeyByte);
        engine::ProtectedFileStore made("playerdata1");
        std::filesystem::create_directories(made.FullPath().parent_path());
        return made;
    }();
    return store;
}

}  // namespace

KEYHOLE_FUZZ_TARGET(protected_file) {
    const engine::ProtectedFileStore& store = Store();
    {
        std::ofstream out(store.FullPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::StoreReadResult read = store.ReadAllBytes();
    if (!read.success) {
        fuzz::Check(!read.error.empty(), "a refused file has a reason");
        return 0;
    }
    std::string error;
    TheDataManager::DeserializePlayerData(std::string(read.bytes.begin(), read.bytes.end()), error);
    return 0;
}

#ifndef KEYHOLE_LIBFUZZER
// Not a target: seals its input under the fuzz key and prints the sealed file to stdout, to make
// seeds for protected_file.
#include <cstdio>
KEYHOLE_FUZZ_TARGET(seal_protected_file) {
    const engine::ProtectedFileStore& store = Store();
    fuzz::Check(
        store.WriteAllBytes(std::string_view(reinterpret_cast<const char*>(data), size)).success,
        "sealing works");
    std::ifstream in(store.FullPath(), std::ios::binary);
    const std::string sealed((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    std::fwrite(sealed.data(), 1, sealed.size(), stdout);
    return 0;
}
#endif
