#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "engine/reflect/OptionalString.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

/// Outcome of reading a record from XML; `error` says what was wrong.
struct XmlReadResult {
    bool success = false;
    std::string error;
};

/// XML of reflected plain records, one element per declared field in declaration order:
/// - bool "true"/"false"; int decimal; float and double in shortest round-trip form ("INF",
///   "-INF", "NaN"); enum by member name; string as escaped text (an empty element when empty);
///   an absent OptionalString writes no element
/// - Vec2 as x, y; Vec3 as x, y, z; Quat as x, y, z, w; Color as r, g, b, a
/// - list: one element per entry, named for the entry's kind ("string", "int", "float",
///   "double", "boolean", or the record's class name); nested record: its fields as elements
/// - references and assets are not part of a saved record and write nothing
/// The reader replaces each field named by a child element (a list gets exactly the entries
/// present, a nested record is filled the same way), keeps what is there for missing elements and
/// ignores unknown elements and attributes; it fails on text that is not well-formed XML, on
/// another root element, and on values that do not decode.
class XmlRecord {
  public:
    /// The document of `record` (of reflected type `type`) under a root element `rootName`, with
    /// an XML declaration and the XML-Schema namespace declarations; indented UTF-8, no BOM.
    static std::string Write(const TypeInfo& type, const void* record, const char* rootName);
    template <class T>
    static std::string Write(const T& record, const char* rootName) {
        return Write(TypeInfoOf<T>(), &record, rootName);
    }

    /// Reads `text` into `record`, which should hold the defaults of a new record. On failure the
    /// record may be partly filled; callers throw it away.
    static XmlReadResult Read(std::string_view text, const char* rootName, const TypeInfo& type,
                              void* record);
    template <class T>
    static XmlReadResult Read(std::string_view text, const char* rootName, T& record) {
        return Read(text, rootName, TypeInfoOf<T>(), &record);
    }

    /// The child elements of the root of `text` that name no field of `type` (written by a newer
    /// build), printed as they stand, in document order; "" when there are none or the text does
    /// not read.
    static std::string UnknownFields(std::string_view text, const char* rootName,
                                     const TypeInfo& type);
    /// `document` (as Write prints it) with `fields` (as UnknownFields gives them) added at the
    /// end of its root, so a save read and written again keeps what this build does not know.
    static std::string WithFields(const std::string& document, const std::string& fields);

    /// Writes the fields of `record` as child elements of `node`.
    static void WriteFields(pugi::xml_node node, const TypeInfo& type, const void* record);
    /// Adds the declaration and a root element with the namespace declarations.
    static pugi::xml_node BeginDocument(pugi::xml_document& doc, const char* rootName);
    /// The document printed as Write prints it.
    static std::string Print(const pugi::xml_document& doc);

    /// Encodings of one scalar value.
    static std::string FormatFloat(float value);
    static std::string FormatDouble(double value);
    static bool ParseInt(const char* text, int& value);
    static bool ParseBool(const char* text, bool& value);
    static bool ParseFloat(const char* text, float& value);
    static bool ParseDouble(const char* text, double& value);
};

}  // namespace engine
