/*
 * Passes asset requests to one process-wide resolver and logs those that yield nothing.
 */
#include "engine/reflect/Asset.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"

namespace engine {

namespace {
// The resolver is built on first use, so SetResolver works even during static initialisation,
// whatever order the files are initialised in.
Asset::Resolver& CurrentResolver() {
    static Asset::Resolver resolver;
    return resolver;
}
}  // namespace

Asset::~Asset() = default;

void Asset::SetResolver(Resolver resolver) {
    CurrentResolver() = std::move(resolver);
}

std::shared_ptr<const Asset> Asset::Resolve(std::type_index type, const std::string& path) {
    if (!CurrentResolver()) {
        Log::Error("No asset resolver is installed; cannot load '" + path + "'");
        return nullptr;
    }
    auto asset = CurrentResolver()(type, path);
    if (!asset) Log::Error("Asset not found: '" + path + "'");
    return asset;
}

}  // namespace engine

KEYHOLE_REFLECT(engine::Asset, void)
