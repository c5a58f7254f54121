#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/reflect/AssetSource.h"
#include "engine/reflect/ContentProblem.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/ValueType.h"

namespace engine {

class Component;
class Object;

/// Reads authored JSON values into reflected fields: scenes, data assets and every file format
/// declared as a reflected record. Problems read `file: field 'Type.field': message`. In check
/// mode nothing is written (the destination may be null) but every problem is still found, so a
/// scene can be checked before any object exists and applied afterwards with the same rules.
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
    FieldReader(std::vector<ContentProblem>& problems, AssetSource* assets, const Refs* refs,
                bool apply);
    /// A reader for a file format: no assets, no scene objects, values written.
    explicit FieldReader(std::vector<ContentProblem>& problems);

    /// Sets the file and object path named by the problems that follow.
    void SetWhere(std::string file, std::string objectPath);

    /// Reads `value` as `type` into `dst` (ignored in check mode); false on a problem.
    bool Read(const nlohmann::json& value, const ValueType& type, void* dst,
              const std::string& field);
    /// Reads one field by name of `type` into `instance`; unknown names are problems.
    bool ReadField(const TypeInfo& type, std::string_view name, const nlohmann::json& value,
                   void* instance, const std::string& prefix);
    /// Reads every key of `object` as a field of `type`, except the `reserved` keys; required
    /// fields that are absent are problems.
    bool ReadFields(const TypeInfo& type, const nlohmann::json& object, void* instance,
                    const std::string& prefix, const std::vector<std::string_view>& reserved = {});
    /// Reads a whole reflected record T from `value` (an object of its fields).
    template <class T>
    bool ReadRecord(const nlohmann::json& value, T& out, const std::string& field = {}) {
        return Read(value, ValueTypeOf<T>(), &out, field);
    }
    /// Adds a problem of the current file at `field` (a format's own checks after reading).
    void Report(const std::string& field, std::string message);
    /// True when a problem names `field` already (so a later check does not repeat it).
    bool Reported(std::string_view field) const;
    /// The problems found by this reader so far.
    std::size_t ProblemCount() const { return problems.size() - firstProblem; }

    /// The JSON type of `value` in words, for messages.
    static std::string Describe(const nlohmann::json& value);
    /// Parses a colour: [r, g, b(, a)] in 0..1, or "#RRGGBB" / "#RRGGBBAA". The one colour
    /// syntax of every file.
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
    void Missing(const TypeInfo& type, const nlohmann::json& object, const Name& prefix);

    std::vector<ContentProblem>& problems;
    std::size_t firstProblem = 0;
    AssetSource* assets = nullptr;
    const Refs* refs = nullptr;
    bool apply = false;
    std::string file;
    std::string objectPath;
};

}  // namespace engine
