/*
 * Turns scene JSON into world objects in stages, with Run as the common path of the load and check
 * functions. Build first expands includes and templates into one flat list of node specs, then
 * reads each component's fields without an instance to find problems. With a world given and no
 * problem found, it creates the objects and components and reads the fields again, this time
 * writing them. Creation comes before writing because a field may refer to an object further down
 * the list. The specs point into the parsed documents, which therefore have to outlive them.
 */
#include "engine/content/SceneLoader.h"

#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <unordered_map>

#include "engine/content/AssetLibrary.h"
#include "engine/content/ContentPath.h"
#include "engine/content/JsonFile.h"
#include "engine/content/JsonTree.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/FieldReader.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

using nlohmann::json;
using JNode = JsonTree::Node;

namespace {

// Depth grows by one per include or template, not per list of children, and an entry at depth 33
// is refused.
constexpr int kMaxNesting = 32;
// Objects below objects, across includes and templates: expanding recurses once per level.
constexpr int kMaxObjectDepth = 64;

// A field value given by a template placement, read in the placement's scope.
struct Override {
    std::string path;       // object below the template root ("" for the root)
    std::string component;  // component type name; "" for an object key
    std::string key;        // field name, or the object key ("active")
    // Points into a parsed document, which Run or Build::docs keeps alive through both field
    // passes.
    const JNode* value = nullptr;
    int scope = -1;
    const std::string* file = nullptr;
};

// A component entry whose type has been checked. It keeps pointers to the JSON instead of values,
// so that the check pass and the apply pass read the same source.
struct ComponentSpec {
    const TypeInfo* type = nullptr;
    const JNode* fields = nullptr;
    bool enabled = true;
    // In the order the placements were expanded, inner before outer. The pointers go into
    // Build::overrides, a deque, whose elements stay put when more are appended at the end.
    std::vector<const Override*> overrides;
    int scope = -1;
    const std::string* file = nullptr;
    // Null until Make has run; the apply pass writes fields and references through it.
    Component* made = nullptr;
};

// One object of the expanded tree. Nodes refer to each other by index because the list grows
// during expansion, and a parent has a lower index than its children, so one pass in list order
// meets parents first.
struct Node {
    std::string name;
    bool active = true;
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
    int parent = -1;
    int level = 0;  // 0 for a root
    std::vector<int> children;
    std::vector<ComponentSpec> components;
    // The node reference paths start from: -1 for the scene root, else a template's root.
    int scope = -1;
    const std::string* file = nullptr;
    Object* made = nullptr;
};

// Keeps empty parts, which NameProblem relies on to catch stray slashes: "a//b" gives "a", "",
// "b", "a/" gives "a", "", and an empty path gives one empty part.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// False when the file cannot be opened, and `out` is then left as it was.
bool ReadText(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// One load or check of a scene: the object tree as specs, then (when loading) the objects.
class Build {
  public:
    // Keeps references to all three arguments, so they have to outlive the build.
    Build(const std::filesystem::path& contentDir, AssetLibrary& assets,
          std::vector<ContentProblem>& problems)
        : contentDir(contentDir), assets(assets), problems(problems) {}

    // `parent` is -1 for the scene's top level. `where` is the field that a problem with the list
    // itself is reported under.
    void ExpandList(const JNode& list, int parent, int scope, const std::string& file,
                    const std::string& where, int depth) {
        if (!list.IsArray()) {
            Problem(file, NodePath(parent), where, "expected a list of objects");
            return;
        }
        for (std::size_t i = 0; i < list.Size(); ++i)
            ExpandEntry(list.At(i), parent, scope, file, depth);
    }

    void ExpandEntry(const JNode& entry, int parent, int scope, const std::string& file,
                     int depth) {
        if (!entry.IsObject()) {
            Problem(file, NodePath(parent), "", "an object entry must be a JSON object");
            return;
        }
        if (depth > kMaxNesting) {
            Problem(file, NodePath(parent), "", "includes and templates nest too deeply");
            return;
        }
        // A root has level 0 and level 64 is the deepest accepted: below a node at level 63 a
        // child still fits, below one at level 64 it does not.
        if (parent >= 0 && nodes[parent].level + 1 > kMaxObjectDepth) {
            // Once, without the path (as deep as the limit): every sibling would say the same.
            if (!tooDeep)
                Problem(file, "", "children",
                        "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
            tooDeep = true;
            return;
        }
        // An entry with both keys goes to ExpandInclude, which refuses it because an include must
        // stand alone.
        if (entry.Contains("include"))
            ExpandInclude(entry, parent, scope, file, depth);
        else if (entry.Contains("template"))
            ExpandTemplate(entry, parent, scope, file, depth);
        else
            ExpandObject(entry, parent, scope, file, depth, nullptr);
    }

    void ExpandInclude(const JNode& entry, int parent, int scope, const std::string& file,
                       int depth) {
        const JNode& name = *entry.Find("include");
        if (entry.Size() != 1 || !name.IsString()) {
            Problem(file, NodePath(parent), "include",
                    "an include entry is {\"include\": \"path under scenes/\"} alone");
            return;
        }
        std::string rel = name.Text();
        // The ending is optional: "props/shop.json" and "props/shop" name the same file and share
        // one label.
        if (rel.ends_with(".json")) rel.resize(rel.size() - 5);
        const JNode* doc = LoadDoc("scenes", rel, file, NodePath(parent), "include");
        if (!doc) return;
        const std::string& label = Label("scenes/" + rel + ".json");
        // `openFiles` is the stack of files being expanded right now. Finding the label there
        // means a cycle; a file included twice side by side has been popped in between and passes.
        for (const std::string& open : openFiles)
            if (open == label) {
                Problem(file, NodePath(parent), "include", "'" + rel + "' includes itself");
                return;
            }
        if (!doc->IsObject() || !doc->Contains("objects")) {
            Problem(label, "", "", "an include file is {\"objects\": [...]}");
            return;
        }
        // Unknown fields are reported without stopping, so that one run also finds the problems in
        // the objects.
        for (std::size_t i = 0; i < doc->Size(); ++i)
            if (doc->KeyAt(i) != "objects") Problem(label, "", doc->KeyAt(i), "unknown field");
        openFiles.push_back(label);
        // Parent and scope are passed on unchanged: included objects land where the entry stands,
        // and their reference paths start where those of the including list do. Problems inside
        // name the included file through `label`.
        ExpandList(*doc->Find("objects"), parent, scope, label, "objects", depth + 1);
        openFiles.pop_back();
    }

    void ExpandTemplate(const JNode& entry, int parent, int scope, const std::string& file,
                        int depth) {
        const JNode& name = *entry.Find("template");
        if (!name.IsString()) {
            Problem(file, NodePath(parent), "template", "expected the template's name");
            return;
        }
        // Reports stray keys but still expands the placement, so further problems show up in the
        // same run.
        for (std::size_t i = 0; i < entry.Size(); ++i) {
            const std::string& key = entry.KeyAt(i);
            if (key != "template" && key != "name" && key != "active" && key != "transform" &&
                key != "overrides")
                Problem(file, NodePath(parent), key, "unknown field of a template placement");
        }
        const std::string rel = name.Text();
        const std::string& label = Label("templates/" + rel + ".json");
        for (const std::string& open : openFiles)
            if (open == label) {
                Problem(file, NodePath(parent), "template", "template '" + rel + "' places itself");
                return;
            }
        const JNode* doc = LoadDoc("templates", rel, file, NodePath(parent), "template");
        if (!doc) return;
        if (!doc->IsObject() || doc->Size() != 1 || !doc->Contains("object") ||
            !doc->Find("object")->IsObject()) {
            Problem(label, "", "", "a template file is {\"object\": {...}}");
            return;
        }
        openFiles.push_back(label);
        // Scope -2 makes the template's root the start of the reference paths inside it. The
        // placement goes along so that a template without a name of its own is accepted when the
        // placement gives one.
        int root = ExpandObject(*doc->Find("object"), parent, -2, label, depth + 1, &entry);
        openFiles.pop_back();
        if (root < 0) return;
        // Placement keys win over the template's own.
        Node& n = nodes[root];
        // `n` stays valid from here on because nothing below appends to `nodes`. The expansion
        // above does, so the reference could not be taken earlier.
        if (const JNode* it = entry.Find("name")) {
            if (it->IsString() && !it->Text().empty())
                n.name = it->Text();
            else
                Problem(file, NodePath(parent), "name", "expected a non-empty string");
        }
        if (const JNode* it = entry.Find("active")) {
            if (it->IsBoolean())
                n.active = it->Json().get<bool>();
            else
                Problem(file, NodePath(root), "active", "wrong type: expected true or false");
        }
        // ReadTransform writes the parts that are present, so a placement giving just a position
        // keeps the template's rotation and scale.
        if (const JNode* it = entry.Find("transform")) ReadTransform(*it, root, file);
        if (const JNode* it = entry.Find("overrides")) {
            if (!it->IsObject()) {
                Problem(file, NodePath(root), "overrides", "expected {\"path#Type.field\": value}");
                return;
            }
            // The placement's own `scope` and `file` go along, not the template's: reference paths
            // in an override are read where the override is written. By now nested templates have
            // added their overrides, so those of an outer placement come later and win.
            for (std::size_t i = 0; i < it->Size(); ++i)
                AddOverride(root, it->KeyAt(i), it->At(i), scope, file);
        }
    }

    // `scope` -2 makes the new node its own scope (a template's root).
    int ExpandObject(const JNode& obj, int parent, int scope, const std::string& file, int depth,
                     const JNode* placement) {
        // The node is addressed by index throughout, since expanding the children appends to
        // `nodes` and may move it.
        int index = static_cast<int>(nodes.size());
        nodes.emplace_back();
        nodes[index].parent = parent;
        nodes[index].level = parent >= 0 ? nodes[parent].level + 1 : 0;
        nodes[index].scope = scope == -2 ? index : scope;
        // Stores the address, so `file` must be a string that lasts as long as the build: one from
        // Label() or the label passed to Run.
        nodes[index].file = &file;
        // Linked to its parent before the fields are read, which keeps siblings in file order.
        if (parent >= 0)
            nodes[parent].children.push_back(index);
        else
            roots.push_back(index);
        const int childScope = nodes[index].scope;
        // Read ahead of the other keys. They arrive sorted, so "children" would come before
        // "name", and problems below this object would show a path without its name.
        const JNode* name = obj.Find("name");
        if (name && name->IsString() && !name->Text().empty())
            nodes[index].name = name->Text();
        else if (!(placement && placement->Contains("name")))
            Problem(file, NodePath(parent), "name", "every object needs a non-empty name");
        for (std::size_t i = 0; i < obj.Size(); ++i) {
            const std::string& key = obj.KeyAt(i);
            const JNode* it = &obj.At(i);
            if (key == "name") continue;
            if (key == "active") {
                if (it->IsBoolean())
                    nodes[index].active = it->Json().get<bool>();
                else
                    Problem(file, NodePath(index), "active", "wrong type: expected true or false");
            } else if (key == "transform") {
                ReadTransform(*it, index, file);
            } else if (key == "components") {
                ReadComponents(*it, index, childScope, file);
            } else if (key == "children") {
                // `depth` does not grow here because plain children open no file; the object depth
                // check in ExpandEntry bounds this recursion.
                ExpandList(*it, index, childScope, file, "children", depth);
            } else {
                Problem(file, NodePath(index), key, "unknown field of an object");
            }
        }
        return index;
    }

    // Changes the parts that are given and leaves the others at the node's current values.
    // ExpandTemplate uses this to lay a placement's transform over the template's.
    void ReadTransform(const JNode& t, int index, const std::string& file) {
        if (!t.IsObject()) {
            Problem(file, NodePath(index), "transform", "expected {position, rotation, scale}");
            return;
        }
        Node& n = nodes[index];
        for (std::size_t i = 0; i < t.Size(); ++i) {
            const std::string& key = t.KeyAt(i);
            const json* it = &t.At(i).Json();
            if (key == "position") {
                if (!FieldReader::ParseVec3(*it, n.position))
                    Problem(file, NodePath(index), "transform.position",
                            "wrong type: expected [x, y] or [x, y, z]");
            } else if (key == "rotation") {
                if (!FieldReader::ParseRotation(*it, n.rotation))
                    Problem(file, NodePath(index), "transform.rotation",
                            "wrong type: expected degrees about z or [x, y, z] degrees");
            } else if (key == "scale") {
                // One number scales all axes alike: 2 gives (2, 2, 2).
                if (it->is_number()) {
                    float s = it->get<float>();
                    n.scale = Vec3(s, s, s);
                } else if (FieldReader::ParseVec3(*it, n.scale)) {
                    // With two numbers z becomes 1, so [2, 3] gives (2, 3, 1) and leaves the depth
                    // unscaled.
                    if (it->size() == 2) n.scale.z = 1;
                } else {
                    Problem(file, NodePath(index), "transform.scale",
                            "wrong type: expected a number or [x, y(, z)]");
                }
            } else {
                Problem(file, NodePath(index), "transform." + key, "unknown field of a transform");
            }
        }
    }

    void ReadComponents(const JNode& list, int index, int scope, const std::string& file) {
        if (!list.IsArray()) {
            Problem(file, NodePath(index), "components", "expected a list of components");
            return;
        }
        nodes[index].components.reserve(list.Size());
        for (std::size_t i = 0; i < list.Size(); ++i) {
            const JNode& c = list.At(i);
            // A lambda, so that the text is built just for an entry that has a problem.
            auto where = [i] { return "components[" + std::to_string(i) + "]"; };
            if (!c.IsObject()) {
                Problem(file, NodePath(index), where(), "a component must be a JSON object");
                continue;
            }
            const JNode* type = c.Find("type");
            if (!type || !type->IsString()) {
                Problem(file, NodePath(index), where() + ".type", "missing component type");
                continue;
            }
            // Besides being registered, the type has to be a component that can be created, since
            // Make calls CreateComponent on it. A refused entry is skipped and the rest of the
            // list is still checked.
            const TypeInfo* info = ComponentType(type->Text());
            if (!info || info->Category() != TypeCategory::Component ||
                !info->CanCreateComponent()) {
                Problem(file, NodePath(index), where() + ".type",
                        "unknown component type '" + type->Text() + "'");
                continue;
            }
            ComponentSpec spec;
            spec.type = info;
            // Points at the whole entry, "type" and "enabled" included; ReadAllFields passes over
            // those two.
            spec.fields = &c;
            spec.scope = scope;
            spec.file = &file;
            if (const JNode* e = c.Find("enabled")) {
                if (e->IsBoolean())
                    spec.enabled = e->Json().get<bool>();
                else
                    Problem(file, NodePath(index), info->Name() + ".enabled",
                            "wrong type: expected true or false");
            }
            nodes[index].components.push_back(std::move(spec));
        }
    }

    // Splits the key and attaches the value to its target. "Lamp/Bulb#Light.power" gives path
    // "Lamp/Bulb", component "Light" and key "power"; "#Light.power" has an empty path and means
    // the template's root.
    void AddOverride(int root, const std::string& key, const JNode& value, int scope,
                     const std::string& file) {
        Override o;
        o.value = &value;
        o.scope = scope;
        o.file = &file;
        auto hash = key.find('#');
        if (hash != std::string::npos) {
            o.path = key.substr(0, hash);
            std::string rest = key.substr(hash + 1);
            // The first dot after the '#' ends the type name, so further dots would belong to the
            // field name.
            auto dot = rest.find('.');
            if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) {
                Problem(file, NodePath(root), "overrides." + key,
                        "expected \"path#Type.field\" or \"path.active\"");
                return;
            }
            o.component = rest.substr(0, dot);
            o.key = rest.substr(dot + 1);
        } else {
            // The last dot is used here because object names may hold dots: "Lamp 1.5.active"
            // gives path "Lamp 1.5". A bare ".active" means the template's root.
            auto dot = key.rfind('.');
            if (dot == std::string::npos || key.substr(dot + 1) != "active") {
                Problem(file, NodePath(root), "overrides." + key,
                        "expected \"path#Type.field\" or \"path.active\"");
                return;
            }
            o.path = key.substr(0, dot);
            o.key = "active";
        }
        std::string error;
        int target = o.path.empty() ? root : FindBelow(root, o.path, error);
        if (target < 0) {
            Problem(file, NodePath(root), "overrides." + key, error);
            return;
        }
        // Written straight into the spec and not kept as an Override. An outer placement is
        // handled after the inner ones and so has the last word.
        if (o.component.empty()) {
            if (!value.IsBoolean())
                Problem(file, NodePath(target), "overrides." + key,
                        "wrong type: expected true or false");
            else
                nodes[target].active = value.Json().get<bool>();
            return;
        }
        const TypeInfo* type = TypeRegistry::Find(o.component);
        if (!type) {
            Problem(file, NodePath(target), "overrides." + key,
                    "unknown component type '" + o.component + "'");
            return;
        }
        // Stored before the search because the spec keeps the address of the stored copy. If no
        // component matches, the entry stays in the deque without effect and the problem is
        // reported.
        overrides.push_back(std::move(o));
        // The first component in list order that IsA the named type takes the override, so a base
        // type's name can reach a derived component.
        for (ComponentSpec& c : nodes[target].components)
            if (c.type->IsA(*type)) {
                c.overrides.push_back(&overrides.back());
                return;
            }
        Problem(file, NodePath(target), "overrides." + key,
                "the object has no " + type->Name() + " component");
    }

    // First child of `parent` (-1: the roots) named `name`, and how many share the name.
    std::pair<int, int> Child(int parent, std::string_view name) {
        const std::vector<int>& kids = parent >= 0 ? nodes[parent].children : roots;
        // The index holds views of names, so it is only made once the tree stops growing.
        if (kids.size() < 16 || !expanded) {
            // Counts on after the first hit, so that the caller can tell a unique name from a
            // repeated one.
            int found = -1, count = 0;
            for (int k : kids)
                if (nodes[k].name == name) {
                    if (found < 0) found = k;
                    ++count;
                }
            return {found, count};
        }
        // Wide levels (rooms of a house, generated rows) get a name index, made on first use.
        auto [it, made] = childIndex.try_emplace(parent);
        if (made)
            for (int k : kids) {
                // The first child with a name creates the entry with count 0, and each child with
                // that name adds one. For A, B, A at nodes 4, 7, 9 this gives A {4, 2} and B {7,
                // 1}.
                auto [entry, fresh] = it->second.try_emplace(nodes[k].name, k, 0);
                ++entry->second.second;
                (void)fresh;
            }
        auto hit = it->second.find(name);
        return hit == it->second.end() ? std::pair<int, int>{-1, 0} : hit->second;
    }

    // Node below `from` by "A/B" (each name unique among its siblings).
    int FindBelow(int from, const std::string& path, std::string& error) {
        // Goes down one name per step, starting at the roots when `from` is -1. "Room/Lamp" needs
        // exactly one Room below the start and one Lamp below that Room; with none or several the
        // result is -1 and `error` says which part failed.
        int at = from;
        for (const std::string& part : Split(path)) {
            auto [found, count] = Child(at, part);
            if (count != 1) {
                std::string under = "the scene root";
                if (at >= 0) under = std::string("'").append(NodePath(at)).append("'");
                error = count == 0 ? std::string("missing reference target '")
                                         .append(path)
                                         .append("': no object '")
                                         .append(part)
                                         .append("' under ")
                                         .append(under)
                                   : std::string("ambiguous path '")
                                         .append(path)
                                         .append("': ")
                                         .append(std::to_string(count))
                                         .append(" objects named '")
                                         .append(part)
                                         .append("' under ")
                                         .append(under)
                                         .append(" (duplicate object name among siblings)");
                return -1;
            }
            at = found;
        }
        return at;
    }

    // Node of a reference path read in `scope`; the tree is fixed once expanded, so answers are
    // kept (both passes and repeated paths ask again).
    int ResolveNode(std::string_view rawPath, int scope, std::string& error) {
        // Keyed by scope first, because the same path means different nodes in two placements of a
        // template.
        auto& inScope = resolved[scope];
        if (auto it = inScope.find(rawPath); it != inScope.end()) {
            // A failure is kept with its text, so each further use of the bad path reports the
            // same reason.
            if (it->second.first < 0) error = it->second.second;
            return it->second.first;
        }
        int n = ResolveUncached(std::string(rawPath), scope, error);
        inScope.emplace(rawPath, std::make_pair(n, n < 0 ? error : std::string()));
        return n;
    }

    // With scope 5, "Door" is searched below node 5, "." is node 5 itself and "/Door" is searched
    // among the scene's roots. "/." is an error, because the slash has already moved the scope to
    // the scene.
    int ResolveUncached(const std::string& rawPath, int scope, std::string& error) {
        std::string path = rawPath;
        if (!path.empty() && path[0] == '/') {
            scope = -1;
            path.erase(0, 1);
        }
        if (path == ".") {
            if (scope < 0) {
                error = "'.' names a template's root and means nothing in a scene";
                return -1;
            }
            return scope;
        }
        if (path.empty()) {
            error = "empty reference path";
            return -1;
        }
        return FindBelow(scope, path, error);
    }

    // `scope` is a pointer read at each call, so one set of callbacks serves all components while
    // ReadAllFields changes the number behind it. With `apply` false the callbacks check the
    // target and leave `out` alone, since no objects exist yet.
    FieldReader::Refs MakeRefs(const int* scope, bool apply) {
        FieldReader::Refs refs;
        refs.object = [this, scope, apply](const std::string& path, Object** out,
                                           std::string& error) {
            if (path.find('#') != std::string::npos) {
                error = "an object reference takes no #Type: '" + path + "'";
                return false;
            }
            int n = ResolveNode(path, *scope, error);
            if (n < 0) return false;
            if (apply && out) *out = nodes[n].made;
            return true;
        };
        refs.component = [this, scope, apply](const std::string& path, std::type_index target,
                                              Component** out, std::string& error) {
            // The part before '#' names the object, the part after it the component type:
            // ".#Light" is the Light on the template's own root. Without '#' the type of the field
            // decides.
            const auto hash = path.find('#');
            int n = hash == std::string::npos
                        ? ResolveNode(path, *scope, error)
                        : ResolveNode(std::string_view(path).substr(0, hash), *scope, error);
            if (n < 0) return false;
            // Null when the field's C++ type is not registered; the path then has to name a type
            // itself.
            const TypeInfo* want = FieldType(target);
            const TypeInfo* named = nullptr;
            std::string_view typeName;
            if (hash != std::string::npos) typeName = std::string_view(path).substr(hash + 1);
            if (!typeName.empty()) {
                named = ComponentType(typeName);
                if (!named || named->Category() != TypeCategory::Component) {
                    error =
                        "unknown component type '" + std::string(typeName) + "' in '" + path + "'";
                    return false;
                }
                // A named type may be narrower than the field's but not unrelated: a field taking
                // a base type accepts a path that names a derived one.
                if (want && !named->IsA(*want)) {
                    error = "reference of the wrong type: '" + path + "' names a " + named->Name() +
                            ", the field takes a " + want->Name();
                    return false;
                }
            }
            // The named type wins as the more exact of the two.
            const TypeInfo* pick = named ? named : want;
            if (!pick) {
                error = "the field's component type is not declared for reflection";
                return false;
            }
            // The transform is taken from the object itself, as in Make, and needs no entry in the
            // component list.
            if (pick->CppType() == typeid(Transform)) {
                if (apply && out) *out = nodes[n].made->GetTransform();
                return true;
            }
            // Searches the specs rather than the object, so the check pass gives the same answer
            // before anything is created. The first match in list order is taken.
            for (const ComponentSpec& c : nodes[n].components)
                if (c.type->IsA(*pick)) {
                    if (apply && out) *out = c.made;
                    return true;
                }
            if (named)
                error = "missing reference target: '" + NodePath(n) + "' has no " + named->Name();
            else
                error = "reference of the wrong type: '" + NodePath(n) + "' has no " + pick->Name();
            return false;
        };
        return refs;
    }

    // Reads (check) or writes (apply) every component field.
    void ReadAllFields(bool apply) {
        // Shared with the callbacks through its address. It has to be set before each ReadField,
        // or references would be resolved from the previous component's scope.
        int scope = -1;
        FieldReader::Refs refs = MakeRefs(&scope, apply);
        FieldReader reader(problems, &assets, &refs, apply);
        std::string prefix;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            Node& n = nodes[i];
            std::string path;
            for (ComponentSpec& c : n.components) {
                // ReadComponents let the entry through because it has a "type", so a size of 1
                // leaves no field to read.
                if (c.fields->Size() <= 1 && c.overrides.empty()) continue;  // "type" alone
                if (path.empty()) path = NodePath(static_cast<int>(i));
                // Null in the check pass, where there is no component to write to.
                void* instance = apply ? static_cast<void*>(c.made) : nullptr;
                prefix.assign(c.type->Name()).push_back('.');
                scope = c.scope;
                reader.SetWhere(*c.file, path);
                for (std::size_t f = 0; f < c.fields->Size(); ++f) {
                    const std::string& key = c.fields->KeyAt(f);
                    if (key == "type" || key == "enabled") continue;
                    // In the apply pass an overridden field is written once, by its override.
                    bool overridden = false;
                    // The check pass does not skip anything here, so a bad value in a template is
                    // reported even where a placement overrides it.
                    if (apply)
                        for (const Override* o : c.overrides) overridden |= o->key == key;
                    if (!overridden)
                        reader.ReadField(*c.type, key, c.fields->At(f).Json(), instance, prefix);
                }
                // Applied in list order. If an inner placement sets a field to 2 and an outer one
                // sets it to 5, both are written and 5 remains.
                for (const Override* o : c.overrides) {
                    scope = o->scope;
                    reader.SetWhere(*o->file, path);
                    reader.ReadField(*c.type, o->key, o->value->Json(), instance, prefix);
                }
            }
        }
    }

    // Creates the objects and components with their defaults; ReadAllFields(true) has to follow to
    // fill in fields and references.
    void Make(World& world) {
        for (Node& n : nodes) {
            // Already made, because a parent stands before its children in the list.
            Object* parent = n.parent >= 0 ? nodes[n.parent].made : nullptr;
            n.made = world.CreateObject(n.name, parent);
            Transform* t = n.made->GetTransform();
            t->SetLocalPosition(n.position);
            t->SetLocalRotation(n.rotation);
            t->SetLocalScale(n.scale);
            if (!n.active) n.made->SetActive(false);
            for (ComponentSpec& c : n.components) {
                c.made = c.type->CreateComponent(*n.made);
                if (c.made && !c.enabled) c.made->SetEnabled(false);
            }
        }
    }

    // Measures first, then fills the names in from the end. For House/Lamp the sum is 6 + 5 = 11,
    // so the string starts as 10 slashes; "Lamp" goes to offset 6 and "House" to offset 0, leaving
    // the slash between them.
    std::string NodePath(int index) const {
        if (index < 0) return "";
        std::size_t size = 0;
        for (int p = index; p >= 0; p = nodes[p].parent) size += nodes[p].name.size() + 1;
        std::string path(size - 1, '/');
        for (int p = index; p >= 0; p = nodes[p].parent) {
            size -= nodes[p].name.size() + 1;
            path.replace(size, nodes[p].name.size(), nodes[p].name);
        }
        return path;
    }

    // A label kept for the whole build (nodes and specs point at it).
    const std::string& Label(std::string label) { return *labels.insert(std::move(label)).first; }

    // Registry answers by name and by C++ type, asked once per build.
    const TypeInfo* ComponentType(std::string_view name) {
        // The null for an unknown name is kept too, so repeated bad names do not ask the registry
        // again.
        auto it = typesByName.find(name);
        if (it == typesByName.end())
            it = typesByName.emplace(std::string(name), TypeRegistry::Find(name)).first;
        return it->second;
    }
    const TypeInfo* FieldType(std::type_index type) {
        auto it = typesByIndex.find(type);
        if (it == typesByIndex.end())
            it = typesByIndex.emplace(type, TypeRegistry::Find(type)).first;
        return it->second;
    }

    // Run compares the number of problems before and after, so whatever is reported here makes the
    // load fail; there is no milder level.
    void Problem(const std::string& file, const std::string& object, const std::string& field,
                 std::string message) {
        problems.push_back({file, 0, object, field, std::move(message)});
    }

    // A JSON document under content/FOLDER/NAME.json, read once per build.
    const JNode* LoadDoc(const std::string& folder, const std::string& name,
                         const std::string& file, const std::string& object,
                         const std::string& field) {
        // The name is checked before it becomes part of a path. The result is not cached, so a bad
        // name is reported at each place that uses it.
        std::string bad = SceneLoader::NameProblem(name);
        if (!bad.empty()) {
            Problem(file, object, field, bad + ": '" + name + "'");
            return nullptr;
        }
        const std::string label = folder + "/" + name + ".json";
        // A cached null means that the document failed before. Its problem is reported once, and
        // later uses give up silently.
        if (auto it = docIndex.find(label); it != docIndex.end()) return it->second;
        if (std::string outside =
                ContentPath::Outside(contentDir, contentDir / folder / (name + ".json"));
            !outside.empty()) {
            Problem(file, object, field,
                    (folder == "templates" ? "template '" : "include '") + name + "' not read (" +
                        label + "): " + outside);
            docIndex[label] = nullptr;
            return nullptr;
        }
        std::vector<ContentProblem> found;
        auto doc = JsonTree::Read(contentDir / folder / (name + ".json"), label, found);
        const JNode* result = nullptr;
        if (doc) {
            // The vector owns the trees through pointers, so the root's address holds when `docs`
            // grows.
            docs.push_back(std::move(doc));
            result = &docs.back()->Root();
        } else {
            for (auto& p : found) {
                // Matches the text written by JsonTree::Read, so both have to change together. A
                // missing file is reported at the entry that asked for it, while other problems
                // keep the label of the file read.
                if (p.message == "file not found") {
                    p.file = file;
                    p.objectPath = object;
                    p.field = field;
                    p.message = (folder == "templates" ? "template '" : "include '") + name +
                                "' not found (" + label + ")";
                }
                problems.push_back(std::move(p));
            }
        }
        docIndex[label] = result;
        return result;
    }

    // The specs and overrides point into these trees, so none may be dropped before the build
    // ends.
    std::vector<std::unique_ptr<JsonTree>> docs;
    std::vector<Node> nodes;
    std::vector<int> roots;
    std::vector<std::string> openFiles;
    // Set by Run after expansion. Until then Child scans its lists, because names and children may
    // still change.
    bool expanded = false;
    bool tooDeep = false;

  private:
    const std::filesystem::path& contentDir;
    AssetLibrary& assets;
    std::vector<ContentProblem>& problems;
    std::deque<Override> overrides;
    std::unordered_map<std::string, const JNode*> docIndex;
    // A set does not move its elements when it grows, so the references Label() hands out stay
    // valid.
    std::set<std::string, std::less<>> labels;
    std::map<std::string, const TypeInfo*, std::less<>> typesByName;
    std::unordered_map<std::type_index, const TypeInfo*> typesByIndex;
    // By parent (-1 for the roots), then name: the first child of that name and how many share it.
    std::unordered_map<int, std::unordered_map<std::string_view, std::pair<int, int>>> childIndex;
    // Looked up by views of the paths in the file, without a copy.
    struct PathHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>()(s);
        }
    };
    // By scope, then path: the node index, or -1 with the error text.
    std::unordered_map<int, std::unordered_map<std::string, std::pair<int, std::string>, PathHash,
                                               std::equal_to<>>>
        resolved;
};

}  // namespace

SceneLoader::SceneLoader(std::filesystem::path contentDir, AssetLibrary& assets)
    : contentDir(std::move(contentDir)), assets(assets) {}

// Returns the reason a name is refused, or an empty string when it is acceptable. "rooms/kitchen"
// passes; "../kitchen", "rooms//kitchen" and "rooms/" do not.
std::string SceneLoader::NameProblem(const std::string& name) {
    if (name.empty()) return "empty name";
    // front() needs a non-empty string, which the check above ensures.
    if (name.find('\\') != std::string::npos || name.front() == '/' ||
        name.find('\0') != std::string::npos)
        return "names are relative and use '/'";
    for (const std::string& part : Split(name))
        if (part.empty() || part == "." || part == "..")
            return "names must not contain '.', '..' or '//'";
    return {};
}

bool SceneLoader::HasScene(const std::string& name) const {
    std::error_code ec;
    // The name is tested first, so a refused one does not reach the file system. An error while
    // looking counts as no scene.
    return NameProblem(name).empty() &&
           std::filesystem::is_regular_file(contentDir / "scenes" / (name + ".json"), ec);
}

// Checks the name, then where the path leads, then whether the file is there, adding one problem
// for the first that fails. `text` is meaningful when the result is true.
bool SceneLoader::ReadScene(const std::string& name, std::string& text,
                            std::vector<ContentProblem>& problems) const {
    const std::string label = "scenes/" + name + ".json";
    if (std::string bad = NameProblem(name); !bad.empty()) {
        problems.push_back({label, 0, "", "", "bad scene name: " + bad});
        return false;
    }
    const std::filesystem::path file = contentDir / "scenes" / (name + ".json");
    if (std::string outside = ContentPath::Outside(contentDir, file); !outside.empty()) {
        problems.push_back({label, 0, "", "", "scene file not read: " + outside});
        return false;
    }
    if (!HasScene(name) || !ReadText(file, text)) {
        problems.push_back({label, 0, "", "", "scene file not found"});
        return false;
    }
    return true;
}

// A null world makes Run stop after the check pass.
std::vector<ContentProblem> SceneLoader::CheckScene(const std::string& name) {
    std::vector<ContentProblem> problems;
    std::string text;
    if (ReadScene(name, text, problems)) Run(text, "scenes/" + name + ".json", nullptr, problems);
    return problems;
}

bool SceneLoader::LoadScene(const std::string& name, World& world,
                            std::vector<ContentProblem>* problems) {
    // Collected separately, so that just this call's problems are appended to the caller's list
    // or, without a list, logged.
    std::vector<ContentProblem> found;
    bool ok = false;
    std::string text;
    if (ReadScene(name, text, found)) ok = Run(text, "scenes/" + name + ".json", &world, found);
    if (problems)
        problems->insert(problems->end(), found.begin(), found.end());
    else
        for (const std::string& line : ProblemLines(found)) Log::Error(line);
    return ok;
}

std::vector<ContentProblem> SceneLoader::CheckText(std::string_view text,
                                                   const std::string& label) {
    std::vector<ContentProblem> problems;
    Run(text, label, nullptr, problems);
    return problems;
}

bool SceneLoader::LoadText(std::string_view text, const std::string& label, World& world,
                           std::vector<ContentProblem>* problems) {
    std::vector<ContentProblem> found;
    bool ok = Run(text, label, &world, found);
    if (problems)
        problems->insert(problems->end(), found.begin(), found.end());
    else
        for (const std::string& line : ProblemLines(found)) Log::Error(line);
    return ok;
}

std::vector<ContentProblem> SceneLoader::CheckTemplate(const std::string& name) {
    // Builds {"objects": [{"template": NAME}]}, so the template goes through the same code as in a
    // real scene. The placement gives no name, so the template has to have its own.
    json scene = {{"objects", json::array({json{{"template", name}}})}};
    return CheckText(scene.dump(), "placement of template '" + name + "'");
}

bool SceneLoader::Run(std::string_view text, const std::string& label, World* world,
                      std::vector<ContentProblem>& problems) {
    // The list may already hold entries, so success is judged by its growth.
    const std::size_t before = problems.size();
    // Declared before `build`, whose specs point into it, and so destroyed after it.
    auto tree = JsonTree::Parse(text, label, problems);
    if (!tree) return false;
    const JsonTree::Node* doc = &tree->Root();
    Build build(contentDir, assets, problems);
    if (!doc->IsObject() || !doc->Contains("objects")) {
        problems.push_back({label, 0, "", "", "a scene file is {\"objects\": [...]}"});
        return false;
    }
    for (std::size_t i = 0; i < doc->Size(); ++i)
        if (doc->KeyAt(i) != "objects")
            problems.push_back({label, 0, "", doc->KeyAt(i), "unknown field"});
    // Puts the scene at the bottom of the stack, so an include that leads back to the same label
    // is caught.
    build.openFiles.push_back(label);
    build.ExpandList(*doc->Find("objects"), -1, -1, label, "objects", 0);
    // From here on names and children are fixed, which the name index and the kept path answers
    // depend on.
    build.expanded = true;
    build.ReadAllFields(false);
    // The last point at which the world is still untouched: with a problem from any earlier stage
    // nothing is created.
    if (problems.size() != before) return false;
    if (!world) return true;
    // Kept in a local until Run returns, so it spans both the creation and the apply pass.
    World::CreationHold hold = world->HoldCreation();
    build.Make(*world);
    build.ReadAllFields(true);
    // The apply pass may add problems of its own; the result is then false although the objects
    // have been created.
    return problems.size() == before;
}

}  // namespace engine
