#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The member names and values of one enum, declared once with KEYHOLE_ENUM.
class EnumInfo {
  public:
    struct Entry {
        std::string name;
        std::int64_t value = 0;
    };

    EnumInfo(std::string name, std::vector<Entry> entries);

    const std::string& Name() const { return name; }
    const std::vector<Entry>& Entries() const { return entries; }
    /// Member name of `value`, or nullptr when no member has it.
    const std::string* NameOf(std::int64_t value) const;
    /// Value of the member called `memberName` (exact match).
    std::optional<std::int64_t> ValueOf(std::string_view memberName) const;

  private:
    std::string name;
    std::vector<Entry> entries;
};

/// The declaration of enum E; defined by KEYHOLE_ENUM(E, ...).
template <class E>
const EnumInfo& EnumInfoOf();

/// The member name of `value` of enum E (declared with KEYHOLE_ENUM), or `fallback` when no
/// member has that value.
template <class E>
const char* EnumName(E value, const char* fallback) {
    const std::string* name = EnumInfoOf<E>().NameOf(static_cast<std::int64_t>(value));
    return name ? name->c_str() : fallback;
}

}  // namespace engine
