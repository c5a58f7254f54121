// The services file: any text is read or refused with a reason, and a refusal changes nothing.
#include <string>

#include "FuzzTarget.h"
#include "engine/services/ServicesConfig.h"

KEYHOLE_FUZZ_TARGET(services_file) {
    fuzz::QuietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::ServicesConfig config;
    std::string error;
    if (!engine::ServicesConfig::Parse(text, "/nonexistent/fuzz", config, error)) {
        fuzz::Check(!error.empty(), "a refused services file has a reason");
        fuzz::Check(config.document == nlohmann::json::object(), "a refusal leaves the config");
    }
    return 0;
}
