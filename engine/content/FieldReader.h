#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/content/ContentProblem.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/ValueType.h"

namespace engine {

class AssetLibrary;
class Component;
class Object;

/// Reads authored JSON values into reflected fields. In check mode nothing is written (the
/// destination may be null) but every problem is still found, so a scene can be checked before
/// any object exists and applied afterwards with the same rules.
class FieldReader {
  public:
    /// How references by path are found. `out` is null in check mode. On failure set `error`.
    struct Refs {
        std::function<bool(const std::string& path, Object** out, std::string& error)> object;
        std::function<bool(const std::string& path, std::type_index target, Component** out,
                           std::string& error)>
            component;
    };

    /// `refs` may be null (no scene objects can be named, e.g. inside data assets); `assets`
    /// may be null (asset fields are then problems).
    FieldReader(std::vector<ContentProblem>& problems, AssetLibrary* assets, const Refs* refs,
                bool apply);

    /// Sets the file and object path named by the problems that follow.
    void SetWhere(std::string file, std::string objectPath);

    /// Reads `value` as `type` into `dst` (ignored in check mode); false on a problem.
    bool Read(const nlohmann::json& value, const ValueType& type, void* dst,
              const std::string& field);
    /// Reads one field by name of `type` into `instance`; unknown names are problems.
    bool ReadField(const TypeInfo& type, std::string_view name, const nlohmann::json& value,
                   void* instance, const std::string& prefix);
    /// Reads every key of `object` as a field of `type`, except the `reserved` keys.
    bool ReadFields(const TypeInfo& type, const nlohmann::json& object, void* instance,
                    const std::string& prefix, const std::vector<std::string_view>& reserved = {});

    /// Parses a colour: [r, g, b(, a)] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
    static bool ParseColor(const nlohmann::json& value, Color& out);
    /// Parses [x, y] (z = 0) or [x, y, z].
    static bool ParseVec3(const nlohmann::json& value, Vec3& out);
    /// Parses a rotation: a number (degrees about z) or [x, y, z] Euler degrees.
    static bool ParseRotation(const nlohmann::json& value, Quat& out);

  private:
    // A field's name, put together only when a problem names it: what is outside it, its own
    // text and, for a list element, the index.
    struct Name {
        const Name* outer = nullptr;
        std::string_view text;
        std::size_t index = std::string::npos;
        std::string Str() const;
    };

    bool ReadValue(const nlohmann::json& value, const ValueType& type, void* dst,
                   const Name& field);
    bool ReadNamed(const TypeInfo& type, std::string_view name, const nlohmann::json& value,
                   void* instance, const Name& prefix);
    void Problem(const Name& field, std::string message);

    std::vector<ContentProblem>& problems;
    AssetLibrary* assets = nullptr;
    const Refs* refs = nullptr;
    bool apply = false;
    std::string file;
    std::string objectPath;
};

}  // namespace engine
