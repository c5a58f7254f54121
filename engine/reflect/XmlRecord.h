#pragma once

#include <concepts>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

/// Outcome of reading a record from XML; `error` says what was wrong.
struct XmlReadResult {
    bool success = false;
    std::string error;
};

/// A plain record that declares its saved fields, in order: `VisitFields(v)` calls
/// `v(name, field)` once per field, and `kXmlName` names an entry of the record in a list.
template <class T>
concept XmlPlainRecord = requires(T& t) {
    { T::kXmlName } -> std::convertible_to<const char*>;
    t.VisitFields([](const char*, auto&) {});
};

/// XML of plain records, one element per field in declaration order:
/// - int: decimal; bool: "true"/"false"; float: shortest round-trip decimal ("INF", "-INF", "NaN")
/// - string: escaped text, an empty element when empty; an absent optional string writes nothing
/// - list of strings: one `string` element per entry; list of records: one element per entry named
///   by the record's kXmlName; nested record: its own fields as elements
/// The reader starts from the record's defaults, replaces each field named by a child element
/// (a nested record or list is built anew), keeps defaults for missing elements and ignores unknown
/// elements and attributes; it fails on text that is not well-formed XML, on another root element
/// and on values that do not decode.
class XmlRecord {
  public:
    /// The document of `record` under a root element `rootName`, with an XML declaration and the
    /// XML-Schema namespace declarations, indented, UTF-8 without byte-order mark.
    template <XmlPlainRecord T>
    static std::string Write(const T& record, const char* rootName) {
        pugi::xml_document doc;
        pugi::xml_node root = BeginDocument(doc, rootName);
        WriteFields(root, record);
        return Print(doc);
    }

    /// Reads `text` into `record`, which should hold the defaults of a new record. On failure the
    /// record may be partly filled; callers throw it away.
    template <XmlPlainRecord T>
    static XmlReadResult Read(std::string_view text, const char* rootName, T& record) {
        pugi::xml_document doc;
        XmlReadResult result;
        pugi::xml_node root = Parse(doc, text, rootName, result.error);
        if (!root) return result;
        std::string error;
        if (!ReadFields(root, record, error)) {
            result.error = std::move(error);
            return result;
        }
        result.success = true;
        return result;
    }

    /// Writes the fields of `record` as child elements of `node` (also used to build a document
    /// with pugixml alone for comparison).
    template <XmlPlainRecord T>
    static void WriteFields(pugi::xml_node node, const T& record) {
        const_cast<T&>(record).VisitFields(
            [&](const char* name, auto& field) { WriteValue(node, name, field); });
    }

    /// Encodings of one scalar value (exposed for tests and benchmarks).
    static std::string FormatFloat(float value);
    static bool ParseInt(const char* text, int& value);
    static bool ParseBool(const char* text, bool& value);
    static bool ParseFloat(const char* text, float& value);

    /// Adds the declaration and a root element with the namespace declarations.
    static pugi::xml_node BeginDocument(pugi::xml_document& doc, const char* rootName);
    /// The document printed as the writer prints it.
    static std::string Print(const pugi::xml_document& doc);

  private:
    static pugi::xml_node Parse(pugi::xml_document& doc, std::string_view text,
                                const char* rootName, std::string& error);
    static void SetInt(pugi::xml_node node, long long value);
    static std::string Describe(pugi::xml_node node);

    template <class V>
    static void WriteValue(pugi::xml_node parent, const char* name, const V& value) {
        if constexpr (std::is_same_v<V, std::optional<std::string>>) {
            if (value) WriteValue(parent, name, *value);
        } else {
            pugi::xml_node node = parent.append_child(name);
            WriteContent(node, value);
        }
    }

    template <class V>
    static void WriteContent(pugi::xml_node node, const V& value) {
        if constexpr (std::is_same_v<V, bool>) {
            node.append_child(pugi::node_pcdata).set_value(value ? "true" : "false");
        } else if constexpr (std::is_same_v<V, int>) {
            SetInt(node, value);
        } else if constexpr (std::is_same_v<V, float>) {
            node.append_child(pugi::node_pcdata).set_value(FormatFloat(value).c_str());
        } else if constexpr (std::is_same_v<V, std::string>) {
            if (!value.empty()) node.append_child(pugi::node_pcdata).set_value(value.c_str());
        } else if constexpr (std::is_same_v<V, std::vector<std::string>>) {
            for (const std::string& entry : value) WriteValue(node, "string", entry);
        } else if constexpr (XmlPlainRecord<V>) {
            WriteFields(node, value);
        } else {
            static_assert(IsRecordList<V>::value, "field kind has no XML encoding");
            using Entry = typename V::value_type;
            for (const Entry& entry : value) WriteValue(node, Entry::kXmlName, entry);
        }
    }

    template <class V>
    struct IsRecordList : std::false_type {};
    template <XmlPlainRecord R>
    struct IsRecordList<std::vector<R>> : std::true_type {};

    template <XmlPlainRecord T>
    static bool ReadFields(pugi::xml_node node, T& record, std::string& error) {
        bool ok = true;
        record.VisitFields([&](const char* name, auto& field) {
            if (!ok) return;
            // A repeated element replaces the value again, so the last one counts.
            for (pugi::xml_node child = node.child(name); child; child = child.next_sibling(name)) {
                if (!ReadValue(child, field, error)) {
                    ok = false;
                    return;
                }
            }
        });
        return ok;
    }

    template <class V>
    static bool ReadValue(pugi::xml_node node, V& value, std::string& error) {
        const char* text = node.text().get();
        if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, int> ||
                      std::is_same_v<V, float>) {
            bool ok = false;
            const char* kind = "";
            if constexpr (std::is_same_v<V, bool>) {
                ok = ParseBool(text, value);
                kind = "a bool";
            } else if constexpr (std::is_same_v<V, int>) {
                ok = ParseInt(text, value);
                kind = "an int";
            } else {
                ok = ParseFloat(text, value);
                kind = "a float";
            }
            if (!ok) {
                error = Describe(node) + ": \"" + text + "\" is not " + kind;
            }
            return ok;
        } else if constexpr (std::is_same_v<V, std::string>) {
            value = text;
            return true;
        } else if constexpr (std::is_same_v<V, std::optional<std::string>>) {
            value = std::string(text);
            return true;
        } else if constexpr (std::is_same_v<V, std::vector<std::string>>) {
            value.clear();
            for (pugi::xml_node entry = node.child("string"); entry;
                 entry = entry.next_sibling("string")) {
                value.emplace_back(entry.text().get());
            }
            return true;
        } else if constexpr (XmlPlainRecord<V>) {
            value = V{};
            return ReadFields(node, value, error);
        } else {
            static_assert(IsRecordList<V>::value, "field kind has no XML encoding");
            using Entry = typename V::value_type;
            value.clear();
            for (pugi::xml_node child = node.child(Entry::kXmlName); child;
                 child = child.next_sibling(Entry::kXmlName)) {
                Entry entry{};
                if (!ReadFields(child, entry, error)) return false;
                value.push_back(std::move(entry));
            }
            return true;
        }
    }
};

}  // namespace engine
