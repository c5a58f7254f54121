/*
 * Turns parsed JSON into the fields of reflected objects, or just checks it when apply is false.
 * ReadFields walks the keys of an object and ReadNamed looks each one up in the type. ReadValue
 * then picks a branch by the field's ValueType, calling itself for list elements and ReadNamed for
 * the fields of a record. A bad value does not stop the rest: it adds to the problem list and
 * turns the result false, while fields already written stay written. SetWhere has to come before
 * the reading whose problems should carry that file and object path.
 */
#include "engine/reflect/FieldReader.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/reflect/OptionalString.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/ValueVisit.h"

namespace engine {

using nlohmann::json;

namespace {
// Tests the value after narrowing to float, so 1e300, a valid double, is refused as infinite. out
// may be overwritten even on failure, which is why callers pass a local.
bool Number(const json& v, float& out) {
    if (!v.is_number()) return false;
    out = v.get<float>();
    return std::isfinite(out);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string EnumMembers(const EnumInfo& info) {
    std::string out;
    for (const auto& e : info.Entries()) out += (out.empty() ? "" : ", ") + e.name;
    return out;
}

// A type that is not registered falls back to the compiler's own name for it, which may be
// mangled.
std::string TypeName(std::type_index type) {
    const TypeInfo* info = TypeRegistry::Find(type);
    return info ? info->Name() : std::string(type.name());
}
}  // namespace

// firstProblem notes how long the list already was, so Reported ignores what was found before this
// reader existed. assets and refs may be null; a field that needs them is then reported as a
// problem.
FieldReader::FieldReader(std::vector<ContentProblem>& problems, AssetSource* assets,
                         const Refs* refs, bool apply)
    : problems(problems), firstProblem(problems.size()), assets(assets), refs(refs), apply(apply) {}

FieldReader::FieldReader(std::vector<ContentProblem>& problems)
    : FieldReader(problems, nullptr, nullptr, true) {}

// Stamped on problems added from now on; those already in the list keep their place.
void FieldReader::SetWhere(std::string fileName, std::string path) {
    file = std::move(fileName);
    objectPath = std::move(path);
}

// Names form a chain through outer and become text here, so a read without problems builds no
// strings. The links are plain pointers to names on the callers' stacks, so a Name must not
// outlive the call that made it. The chain "rings", index 1, ".", "button" gives rings[1].button.
std::string FieldReader::Name::Str() const {
    std::string out = outer ? outer->Str() : std::string();
    out.append(text);
    if (index != std::string::npos) out.append("[").append(std::to_string(index)).append("]");
    return out;
}

void FieldReader::Problem(const Name& field, std::string message) {
    problems.push_back({file, 0, objectPath, field.Str(), std::move(message)});
}

void FieldReader::Report(const std::string& field, std::string message) {
    problems.push_back({file, 0, objectPath, field, std::move(message)});
}

// Compares the full field text, so a problem at rings[1].button does not count as one for rings.
bool FieldReader::Reported(std::string_view field) const {
    for (std::size_t i = firstProblem; i < problems.size(); ++i)
        if (problems[i].field == field) return true;
    return false;
}

// Tests presence alone: a required field given as null is not missing here, and its type decides
// later whether null will do. Nothing is returned, so callers compare the length of the problem
// list before and after.
void FieldReader::Missing(const TypeInfo& type, const json& object, const Name& prefix) {
    type.ForEachField([&](const FieldInfo& f) {
        if (f.required && !object.contains(f.name)) Problem(Name{&prefix, f.name}, "missing");
    });
}

std::string FieldReader::Describe(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "an integer";
        case json::value_t::number_float:
            return "a number";
        case json::value_t::string:
            return "a string";
        case json::value_t::array:
            return "an array";
        case json::value_t::object:
            return "an object";
        default:
            return "an unexpected value";
    }
}

// Accepts three or four numbers, or # with six or eight hex digits. Alpha stays 1 when left out,
// and out is assigned only once the whole value has proved good.
bool FieldReader::ParseColor(const json& v, Color& out) {
    if (v.is_array()) {
        if (v.size() != 3 && v.size() != 4) return false;
        float c[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i < v.size(); ++i)
            if (!Number(v[i], c[i]) || c[i] < 0 || c[i] > 1) return false;
        out = Color(c[0], c[1], c[2], c[3]);
        return true;
    }
    if (!v.is_string()) return false;
    const std::string& s = v.get_ref<const std::string&>();
    if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9)) return false;
    float c[4] = {0, 0, 0, 1};
    // Each pass takes two digits after the #. For #FF8000 the second pass reads characters 3 and
    // 4, "80", giving 128 / 255, about 0.502. Seven characters make three passes and nine make
    // four.
    for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color(c[0], c[1], c[2], c[3]);
    return true;
}

// Two numbers are enough and leave z at 0. Callers that need an exact count test the size
// themselves.
bool FieldReader::ParseVec3(const json& v, Vec3& out) {
    if (!v.is_array() || (v.size() != 2 && v.size() != 3)) return false;
    float c[3] = {0, 0, 0};
    for (std::size_t i = 0; i < v.size(); ++i)
        if (!Number(v[i], c[i])) return false;
    out = Vec3(c[0], c[1], c[2]);
    return true;
}

bool FieldReader::ParseRotation(const json& v, Quat& out) {
    float z = 0;
    if (Number(v, z)) {
        out = Quat::Euler(0, 0, z);
        return true;
    }
    Vec3 e;
    // The size is tested here because ParseVec3 would also accept two numbers.
    if (!v.is_array() || v.size() != 3 || !ParseVec3(v, e)) return false;
    out = Quat::Euler(e);
    return true;
}

bool FieldReader::Read(const json& v, const ValueType& type, void* dst, const std::string& field) {
    return ReadValue(v, type, dst, Name{nullptr, field});
}

// Returns false once a problem has been recorded. dst may be null, as it is for everything inside
// a list or record that is only being checked; the branches then receive null pointers and must
// not follow them.
bool FieldReader::ReadValue(const json& v, const ValueType& type, void* dst, const Name& field) {
    // Returns false so that a branch can report and leave in one statement.
    auto wrong = [&](const char* expected) {
        Problem(field, std::string("wrong type: expected ") + expected + ", got " + Describe(v));
        return false;
    };
    // Every store below depends on this flag, so a checking run makes the same tests as a writing
    // one and leaves the target alone.
    const bool write = apply && dst;
    return VisitValue(
        type, dst,
        Overloaded{
            [&](bool* out) -> bool {
                if (!v.is_boolean()) return wrong("true or false");
                if (write) *out = v.get<bool>();
                return true;
            },
            [&](int* out) -> bool {
                if (!v.is_number_integer()) {
                    // The JSON library keeps 3.0 as a float, so its value is compared with its
                    // truncation: 3.0 passes and 3.5 is refused.
                    if (v.is_number_float() && std::trunc(v.get<double>()) == v.get<double>()) {
                        // 3.0 is a whole number: accepted.
                    } else {
                        return wrong("a whole number");
                    }
                }
                double d = v.get<double>();
                // The range is tested as a double, which holds every 32-bit int exactly, before
                // the value is narrowed. 3000000000 is therefore reported instead of wrapping to a
                // negative number.
                if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) {
                    Problem(field, "number out of range");
                    return false;
                }
                if (write) *out = static_cast<int>(v.get<long long>());
                return true;
            },
            [&](float* out) -> bool {
                float f = 0;
                if (!Number(v, f)) return wrong("a number");
                if (write) *out = f;
                return true;
            },
            [&](double* out) -> bool {
                if (!v.is_number()) return wrong("a number");
                if (write) *out = v.get<double>();
                return true;
            },
            [&](std::string* out) -> bool {
                if (!v.is_string()) return wrong("a string");
                if (write) *out = v.get<std::string>();
                return true;
            },
            [&](EnumView<void>) -> bool {
                const EnumInfo& info = type.enumInfo();
                // Enums are given by member name; a number is refused even when it equals the
                // value of a member.
                if (!v.is_string()) return wrong(("a member name of " + info.Name()).c_str());
                auto value = info.ValueOf(v.get_ref<const std::string&>());
                if (!value) {
                    Problem(field, "bad enum member '" + v.get<std::string>() + "' of " +
                                       info.Name() + " (members: " + EnumMembers(info) + ")");
                    return false;
                }
                if (write) type.setEnum(dst, *value);
                return true;
            },
            [&](Vec2* out) -> bool {
                Vec3 p;
                // ParseVec3 would also take three numbers, so the count is tested first; otherwise
                // a third one would be dropped silently.
                if (!v.is_array() || v.size() != 2 || !ParseVec3(v, p)) return wrong("[x, y]");
                if (write) *out = Vec2{p.x, p.y};
                return true;
            },
            [&](Vec3* out) -> bool {
                Vec3 p;
                if (!ParseVec3(v, p)) return wrong("[x, y] or [x, y, z]");
                if (write) *out = p;
                return true;
            },
            [&](Color* out) -> bool {
                Color c;
                if (!ParseColor(v, c)) return wrong("[r, g, b(, a)] in 0..1 or \"#RRGGBB(AA)\"");
                if (write) *out = c;
                return true;
            },
            [&](Quat* out) -> bool {
                Quat q;
                if (!ParseRotation(v, q)) return wrong("degrees about z or [x, y, z] degrees");
                if (write) *out = q;
                return true;
            },
            [&](ObjectRefView<void>) -> bool {
                // Null and the empty string both clear the reference. This comes before the test
                // of refs, so a reader without a resolver still accepts an empty reference.
                if (v.is_null() || (v.is_string() && v.get_ref<const std::string&>().empty())) {
                    if (write) type.setObject(dst, nullptr);
                    return true;
                }
                if (!v.is_string()) return wrong("an object path");
                if (!refs || !refs->object) {
                    Problem(field, "cannot refer to scene objects here");
                    return false;
                }
                Object* target = nullptr;
                std::string error;
                // The path is looked up in a checking run too, with null in place of the target,
                // so a path that is refused is reported without anything being stored.
                if (!refs->object(v.get_ref<const std::string&>(), write ? &target : nullptr,
                                  error)) {
                    Problem(field, error);
                    return false;
                }
                if (write) type.setObject(dst, target);
                return true;
            },
            [&](ComponentRefView<void>) -> bool {
                if (v.is_null() || (v.is_string() && v.get_ref<const std::string&>().empty())) {
                    if (write) type.setComponent(dst, nullptr);
                    return true;
                }
                if (!v.is_string()) return wrong("an object path, with #Type to pick a component");
                if (!refs || !refs->component) {
                    Problem(field, "cannot refer to scene objects here");
                    return false;
                }
                Component* target = nullptr;
                std::string error;
                // The wanted component type goes along with the path, so the lookup can take it
                // into account.
                if (!refs->component(v.get_ref<const std::string&>(), type.targetType(),
                                     write ? &target : nullptr, error)) {
                    Problem(field, error);
                    return false;
                }
                // The setter has the last word on the type. It is called just when writing, so a
                // checking run does not make this test.
                if (write && !type.setComponent(dst, target)) {
                    Problem(field,
                            "reference of the wrong type: expected " + TypeName(type.targetType()));
                    return false;
                }
                return true;
            },
            [&](AssetView<void>) -> bool {
                if (v.is_null() || (v.is_string() && v.get_ref<const std::string&>().empty())) {
                    if (write) type.setAsset(dst, nullptr);
                    return true;
                }
                if (!v.is_string()) return wrong("an asset path under assets/");
                if (!assets) {
                    Problem(field, "no asset library to load '" + v.get<std::string>() + "'");
                    return false;
                }
                // Load fills a separate list, so its problems can be sorted below before they join
                // the reader's own.
                std::vector<ContentProblem> found;
                // Assets are loaded in a checking run as well, since that is how a bad path or a
                // broken asset file comes to light.
                auto asset = assets->Load(type.assetType(), v.get_ref<const std::string&>(), found);
                if (!asset) {
                    // Problems inside the asset's own file keep their place and the field says
                    // which reference met them; a path that finds nothing is told at the field.
                    bool inside = false;
                    for (auto& p : found) {
                        // These problems have no useful place of their own, so they are reworded
                        // to name this field and the path it gave.
                        if (p.file.empty() || p.message == "asset file not found") {
                            Problem(field, "asset '" + v.get<std::string>() + "': " + p.message);
                            continue;
                        }
                        inside = true;
                        problems.push_back(std::move(p));
                    }
                    // Added once, after the loop, however many problems the asset's file had.
                    if (inside)
                        Problem(field, "asset '" + v.get<std::string>() + "' cannot be used");
                    return false;
                }
                if (write && !type.setAsset(dst, asset)) {
                    Problem(field, "asset '" + v.get<std::string>() + "' is of the wrong type");
                    return false;
                }
                return true;
            },
            [&](ListView<void>) -> bool {
                // An optional string is stored as a list of no strings or one, so it has to be
                // caught before the array test, which would refuse a plain string.
                if (IsOptionalString(type)) {
                    // Absent is null, not a list of nothing.
                    if (v.is_null()) {
                        if (write) type.resize(dst, 0);
                        return true;
                    }
                    if (!v.is_string()) return wrong("a string or null");
                    if (write) {
                        type.resize(dst, 1);
                        *static_cast<std::string*>(type.at(dst, 0)) = v.get<std::string>();
                    }
                    return true;
                }
                if (!v.is_array()) return wrong("a list");
                const ValueType& element = type.element();
                // The list gets its full size before any element is read, because the loop takes
                // the address of each slot. An element that fails leaves its slot as resize left
                // it.
                if (write) type.resize(dst, v.size());
                bool ok = true;
                // The results are joined with &= and not &&, so the elements after a bad one are
                // still read and their problems reported in the same run.
                for (std::size_t i = 0; i < v.size(); ++i)
                    ok &= ReadValue(v[i], element, write ? type.at(dst, i) : nullptr,
                                    Name{&field, {}, i});
                return ok;
            },
            [&](RecordView<void>) -> bool {
                if (!v.is_object()) return wrong(("an object of " + type.record().Name()).c_str());
                // A record read whole (no field name) names its fields alone.
                const bool whole =
                    !field.outer && field.text.empty() && field.index == std::string::npos;
                // With the dot, field Lock and key iCode give Lock.iCode.
                const Name prefix{&field, whole ? "" : "."};
                bool ok = true;
                const std::size_t before = problems.size();
                // Walks the keys of the JSON and not the fields of the type. Unknown keys are thus
                // noticed, and a field the JSON leaves out keeps its present value.
                for (auto it = v.begin(); it != v.end(); ++it)
                    ok &= ReadNamed(type.record(), it.key(), it.value(), write ? dst : nullptr,
                                    prefix);
                Missing(type.record(), v, prefix);
                // Missing reports through the list alone, so ok can still be true when a required
                // field is absent; the grown list gives it away.
                return ok && problems.size() == before;
            },
        });
}

// prefix is put directly in front of the name, so it has to bring its own separator: "Lock." and
// iCode give Lock.iCode.
bool FieldReader::ReadField(const TypeInfo& type, std::string_view name, const json& value,
                            void* instance, const std::string& prefix) {
    return ReadNamed(type, name, value, instance, Name{nullptr, prefix});
}

bool FieldReader::ReadNamed(const TypeInfo& type, std::string_view name, const json& value,
                            void* instance, const Name& prefix) {
    // Made before the lookup, so an unknown field is reported under its full name too.
    const Name field{&prefix, name};
    const FieldInfo* f = type.FindField(name);
    if (!f) {
        Problem(field, "unknown field of " + type.Name());
        return false;
    }
    // The field's address is taken just when there is an instance to write to; otherwise null goes
    // down and the value is only checked.
    return ReadValue(value, f->Type(), apply && instance ? f->Get(instance) : nullptr, field);
}

// object must be a JSON object or null: key() throws for elements of an array. Keys listed in
// reserved are passed over, so they are not reported as unknown fields.
bool FieldReader::ReadFields(const TypeInfo& type, const json& object, void* instance,
                             const std::string& prefix,
                             const std::vector<std::string_view>& reserved) {
    bool ok = true;
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool skip = false;
        for (std::string_view r : reserved) skip |= it.key() == r;
        if (!skip) ok &= ReadField(type, it.key(), it.value(), instance, prefix);
    }
    // Counted after the loop, as failures in the loop are already in ok; this covers just what
    // Missing adds.
    const std::size_t before = problems.size();
    Missing(type, object, Name{nullptr, prefix});
    return ok && problems.size() == before;
}

}  // namespace engine
