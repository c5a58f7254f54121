// The remote configuration document and the typed reads the game makes of its values.
#include <string>

#include "FuzzTarget.h"
#include "engine/services/RemoteConfig.h"
#include "engine/services/RemoteConfigValue.h"

// Parses the input, then runs the typed reads on each top-level value. Their results are dropped:
// the reads only have to return, whatever JSON type the value has.
KEYHOLE_FUZZ_TARGET(remote_document) {
    fuzz::QuietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    nlohmann::json document;
    std::string error;
    if (!engine::RemoteConfig::ParseDocument(text, "fuzz", document, error)) {
        fuzz::Check(!error.empty(), "a refused document has a reason");
        return 0;
    }
    // Must come before the loop, because items() would also walk an array or a single value.
    fuzz::Check(document.is_object(), "a read document is an object");
    for (const auto& [key, value] : document.items()) {
        const engine::RemoteConfigValue typed(value);
        (void)typed.AsBoolean();
        (void)typed.AsDouble();
        (void)typed.AsLong();
        (void)typed.AsString();
    }
    return 0;
}
