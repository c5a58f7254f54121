/*
 * Lookups scan the entries in order, so when two members share a value NameOf gives the earlier
 * one.
 */
#include "engine/reflect/EnumInfo.h"

namespace engine {

EnumInfo::EnumInfo(std::string enumName, std::vector<Entry> enumEntries)
    : name(std::move(enumName)), entries(std::move(enumEntries)) {
    // Keeps what follows the last colon: engine::Mode becomes Mode.
    auto colon = name.rfind(':');
    if (colon != std::string::npos) name = name.substr(colon + 1);
}

const std::string* EnumInfo::NameOf(std::int64_t value) const {
    for (const Entry& e : entries)
        if (e.value == value) return &e.name;
    return nullptr;
}

std::optional<std::int64_t> EnumInfo::ValueOf(std::string_view memberName) const {
    for (const Entry& e : entries)
        if (e.name == memberName) return e.value;
    return std::nullopt;
}

}  // namespace engine
