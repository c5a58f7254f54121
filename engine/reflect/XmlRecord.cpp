#include "engine/reflect/XmlRecord.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Color.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

namespace engine {
namespace {

bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/// The value text without surrounding XML white space.
std::string_view Trimmed(const char* text) {
    std::string_view view(text);
    while (!view.empty() && IsXmlSpace(view.front())) view.remove_prefix(1);
    while (!view.empty() && IsXmlSpace(view.back())) view.remove_suffix(1);
    return view;
}

/// Collects printed output into a string.
struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override {
        text.append(static_cast<const char*>(data), size);
    }
};

template <class F>
std::string FormatReal(F value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    char buffer[40];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, ec == std::errc() ? end : buffer);
}

template <class F>
bool ParseReal(const char* text, F& value) {
    std::string_view view = Trimmed(text);
    if (view == "INF" || view == "-INF") {
        value = view[0] == '-' ? -std::numeric_limits<F>::infinity()
                               : std::numeric_limits<F>::infinity();
        return true;
    }
    if (view == "NaN") {
        value = std::numeric_limits<F>::quiet_NaN();
        return true;
    }
    if (!view.empty() && view.front() == '+') view.remove_prefix(1);
    if (view.empty() || view.front() == '+') return false;
    F parsed{};
    auto [end, ec] =
        std::from_chars(view.data(), view.data() + view.size(), parsed, std::chars_format::general);
    if (ec != std::errc() || end != view.data() + view.size()) return false;
    value = parsed;
    return true;
}

void SetText(pugi::xml_node node, const char* text) {
    node.append_child(pugi::node_pcdata).set_value(text);
}

/// Decodes one UTF-8 sequence at `i` (strictly: no overlong forms, no surrogates); -1 when the
/// bytes there are not UTF-8. `i` moves past what was read.
long DecodeUtf8(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    int extra = 0;
    long code = 0;
    long least = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, code = lead & 0x07, least = 0x10000;
    } else {
        ++i;
        return -1;
    }
    std::size_t at = i + 1;
    for (int k = 0; k < extra; ++k, ++at) {
        if (at >= text.size() || (byte(at) & 0xC0) != 0x80) {
            i = at;
            return -1;
        }
        code = (code << 6) | (byte(at) & 0x3F);
    }
    i = at;
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return -1;
    return code;
}

/// Whether XML 1.0 can carry the character at all (its Char production).
bool IsXmlChar(long code) {
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

/// A string as XML can carry it: bytes that are not UTF-8 and characters XML 1.0 cannot hold
/// (control characters, U+FFFE, U+FFFF) become U+FFFD; the rest is kept as it is.
std::string XmlSafe(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const long code = DecodeUtf8(text, i);
        if (code >= 0 && IsXmlChar(code)) {
            out.append(text.substr(start, i - start));
        } else {
            out += "\xEF\xBF\xBD";
        }
    }
    return out;
}

bool ValidReference(std::string_view text, std::size_t at, std::size_t& end) {
    end = text.find(';', at);
    if (end == std::string_view::npos) return false;
    const std::string_view name = text.substr(at + 1, end - at - 1);
    if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos")
        return true;
    if (name.size() < 2 || name[0] != '#') return false;
    const bool hex = name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > 8) return false;
    long code = 0;
    auto [ptr, ec] =
        std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
    return ec == std::errc() && ptr == digits.data() + digits.size() && IsXmlChar(code);
}

/// What the tree parser lets through but XML does not allow: text that is not UTF-8 or holds
/// characters XML cannot carry, a document type declaration (a save has none, so any entity
/// beyond the five built-in ones is undefined), a bare or unknown "&", and anything but
/// comments, processing instructions and white space outside the one root element.
bool CheckWellFormed(std::string_view text, std::string& error) {
    std::size_t i = 0;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") i = 3;  // a byte-order mark
    for (std::size_t at = i; at < text.size();) {
        const std::size_t start = at;
        const long code = DecodeUtf8(text, at);
        if (code < 0 || !IsXmlChar(code)) {
            error = (code < 0 ? "bytes that are not UTF-8 at offset "
                              : "a character XML cannot hold at offset ") +
                    std::to_string(start);
            return false;
        }
    }
    int depth = 0;
    bool rootSeen = false;
    auto skipTo = [&](std::string_view until) {
        const std::size_t end = text.find(until, i);
        if (end == std::string_view::npos) return false;
        i = end + until.size();
        return true;
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '<') {
            const std::string_view rest = text.substr(i);
            if (rest.substr(0, 4) == "<!--") {
                if (!skipTo("-->")) break;
            } else if (rest.substr(0, 9) == "<![CDATA[") {
                if (depth == 0 || !skipTo("]]>")) break;
            } else if (rest.substr(0, 2) == "<?") {
                if (!skipTo("?>")) break;
            } else if (rest.substr(0, 2) == "<!") {
                error = "a document type declaration at offset " + std::to_string(i);
                return false;
            } else {
                const bool closing = rest.size() > 1 && rest[1] == '/';
                if (!closing && depth == 0 && rootSeen) {
                    error = "a second root element at offset " + std::to_string(i);
                    return false;
                }
                // To the end of the tag; attribute values may hold ">" and references.
                std::size_t j = i + 1;
                char quote = 0;
                for (; j < text.size(); ++j) {
                    if (quote) {
                        if (text[j] == quote) {
                            quote = 0;
                        } else if (text[j] == '&') {
                            std::size_t end = 0;
                            if (!ValidReference(text, j, end)) {
                                error = "a bare or unknown '&' at offset " + std::to_string(j);
                                return false;
                            }
                        }
                    } else if (text[j] == '"' || text[j] == '\'') {
                        quote = text[j];
                    } else if (text[j] == '>') {
                        break;
                    }
                }
                if (j >= text.size()) break;
                if (closing) {
                    --depth;
                } else if (text[j - 1] != '/') {
                    ++depth;
                }
                rootSeen = true;
                i = j + 1;
            }
            continue;
        }
        if (depth == 0 && !IsXmlSpace(c)) {
            error = std::string(rootSeen ? "content after the root element"
                                         : "text before the root element") +
                    " at offset " + std::to_string(i);
            return false;
        }
        if (c == '&') {
            std::size_t end = 0;
            if (!ValidReference(text, i, end)) {
                error = "a bare or unknown '&' at offset " + std::to_string(i);
                return false;
            }
            i = end + 1;
            continue;
        }
        ++i;
    }
    return true;  // what is left unfinished, the tree parser reports
}

/// The first element (in document order) that carries an attribute twice, or nothing.
pugi::xml_node DuplicateAttribute(pugi::xml_node node, std::string& name) {
    for (pugi::xml_node n = node; n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element) continue;
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
            for (pugi::xml_attribute b = a.next_attribute(); b; b = b.next_attribute())
                if (std::strcmp(a.name(), b.name()) == 0) {
                    name = a.name();
                    return n;
                }
        if (pugi::xml_node found = DuplicateAttribute(n.first_child(), name)) return found;
    }
    return {};
}

/// Name of a list entry's element for an entry of `type`.
const char* EntryName(const ValueType& type) {
    switch (type.kind) {
        case ValueKind::Bool:
            return "boolean";
        case ValueKind::Int:
            return "int";
        case ValueKind::Float:
            return "float";
        case ValueKind::Double:
            return "double";
        case ValueKind::String:
            return "string";
        case ValueKind::Enum:
            return type.enumInfo().Name().c_str();
        case ValueKind::Vec2:
            return "Vector2";
        case ValueKind::Vec3:
            return "Vector3";
        case ValueKind::Color:
            return "Color";
        case ValueKind::Quat:
            return "Quaternion";
        case ValueKind::Record:
            return type.record().Name().c_str();
        case ValueKind::List:
            return "ArrayOfEntry";
        case ValueKind::ObjectRef:
        case ValueKind::ComponentRef:
        case ValueKind::Asset:
            break;
    }
    return "entry";
}

bool Saved(const ValueType& type) {
    return type.kind != ValueKind::ObjectRef && type.kind != ValueKind::ComponentRef &&
           type.kind != ValueKind::Asset;
}

void WriteFloats(pugi::xml_node node, std::initializer_list<std::pair<const char*, float>> parts) {
    for (const auto& [name, value] : parts) {
        SetText(node.append_child(name), XmlRecord::FormatFloat(value).c_str());
    }
}

void WriteContent(pugi::xml_node node, const ValueType& type, const void* value) {
    switch (type.kind) {
        case ValueKind::Bool:
            SetText(node, *static_cast<const bool*>(value) ? "true" : "false");
            break;
        case ValueKind::Int: {
            char buffer[16];
            auto [end, ec] =
                std::to_chars(buffer, buffer + sizeof(buffer) - 1, *static_cast<const int*>(value));
            *(ec == std::errc() ? end : buffer) = '\0';
            SetText(node, buffer);
            break;
        }
        case ValueKind::Float:
            SetText(node, XmlRecord::FormatFloat(*static_cast<const float*>(value)).c_str());
            break;
        case ValueKind::Double:
            SetText(node, XmlRecord::FormatDouble(*static_cast<const double*>(value)).c_str());
            break;
        case ValueKind::String: {
            const std::string& text = *static_cast<const std::string*>(value);
            if (!text.empty()) SetText(node, XmlSafe(text).c_str());
            break;
        }
        case ValueKind::Enum: {
            const std::int64_t raw = type.getEnum(value);
            const std::string* name = type.enumInfo().NameOf(raw);
            SetText(node, name ? name->c_str() : std::to_string(raw).c_str());
            break;
        }
        case ValueKind::Vec2: {
            const Vec2& v = *static_cast<const Vec2*>(value);
            WriteFloats(node, {{"x", v.x}, {"y", v.y}});
            break;
        }
        case ValueKind::Vec3: {
            const Vec3& v = *static_cast<const Vec3*>(value);
            WriteFloats(node, {{"x", v.x}, {"y", v.y}, {"z", v.z}});
            break;
        }
        case ValueKind::Color: {
            const Color& c = *static_cast<const Color*>(value);
            WriteFloats(node, {{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}});
            break;
        }
        case ValueKind::Quat: {
            const Quat& q = *static_cast<const Quat*>(value);
            WriteFloats(node, {{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}});
            break;
        }
        case ValueKind::List: {
            const ValueType& entry = type.element();
            const char* entryName = EntryName(entry);
            void* list = const_cast<void*>(value);
            const std::size_t count = type.size(value);
            for (std::size_t i = 0; i < count; ++i) {
                WriteContent(node.append_child(entryName), entry, type.at(list, i));
            }
            break;
        }
        case ValueKind::Record:
            XmlRecord::WriteFields(node, type.record(), value);
            break;
        case ValueKind::ObjectRef:
        case ValueKind::ComponentRef:
        case ValueKind::Asset:
            break;
    }
}

std::string PathOf(pugi::xml_node node) {
    std::string path;
    for (pugi::xml_node n = node; n && n.type() == pugi::node_element; n = n.parent()) {
        path = path.empty() ? std::string(n.name()) : std::string(n.name()) + "/" + path;
    }
    return path;
}

bool Bad(pugi::xml_node node, const char* text, const char* kind, std::string& error) {
    error = "element " + PathOf(node) + ": \"" + text + "\" is not " + kind;
    return false;
}

bool ReadFields(pugi::xml_node node, const TypeInfo& type, void* record, std::string& error);

/// Reads the named float parts of a vector-like value; missing parts keep their value.
bool ReadFloats(pugi::xml_node node, std::initializer_list<std::pair<const char*, float*>> parts,
                std::string& error) {
    for (const auto& [name, target] : parts) {
        for (pugi::xml_node part = node.child(name); part; part = part.next_sibling(name)) {
            if (!XmlRecord::ParseFloat(part.text().get(), *target)) {
                return Bad(part, part.text().get(), "a float", error);
            }
        }
    }
    return true;
}

bool ReadContent(pugi::xml_node node, const ValueType& type, void* value, std::string& error) {
    const char* text = node.text().get();
    switch (type.kind) {
        case ValueKind::Bool:
            return XmlRecord::ParseBool(text, *static_cast<bool*>(value)) ||
                   Bad(node, text, "a bool", error);
        case ValueKind::Int:
            return XmlRecord::ParseInt(text, *static_cast<int*>(value)) ||
                   Bad(node, text, "an int", error);
        case ValueKind::Float:
            return XmlRecord::ParseFloat(text, *static_cast<float*>(value)) ||
                   Bad(node, text, "a float", error);
        case ValueKind::Double:
            return XmlRecord::ParseDouble(text, *static_cast<double*>(value)) ||
                   Bad(node, text, "a double", error);
        case ValueKind::String:
            *static_cast<std::string*>(value) = text;
            return true;
        case ValueKind::Enum: {
            std::optional<std::int64_t> member = type.enumInfo().ValueOf(Trimmed(text));
            if (!member) return Bad(node, text, ("a " + type.enumInfo().Name()).c_str(), error);
            type.setEnum(value, *member);
            return true;
        }
        case ValueKind::Vec2: {
            Vec2& v = *static_cast<Vec2*>(value);
            return ReadFloats(node, {{"x", &v.x}, {"y", &v.y}}, error);
        }
        case ValueKind::Vec3: {
            Vec3& v = *static_cast<Vec3*>(value);
            return ReadFloats(node, {{"x", &v.x}, {"y", &v.y}, {"z", &v.z}}, error);
        }
        case ValueKind::Color: {
            Color& c = *static_cast<Color*>(value);
            return ReadFloats(node, {{"r", &c.r}, {"g", &c.g}, {"b", &c.b}, {"a", &c.a}}, error);
        }
        case ValueKind::Quat: {
            Quat& q = *static_cast<Quat*>(value);
            return ReadFloats(node, {{"x", &q.x}, {"y", &q.y}, {"z", &q.z}, {"w", &q.w}}, error);
        }
        case ValueKind::List: {
            const ValueType& entry = type.element();
            const char* entryName = EntryName(entry);
            if (IsOptionalString(type)) {
                // The element is present: the string is, even when empty.
                type.resize(value, 1);
                *static_cast<std::string*>(type.at(value, 0)) = text;
                return true;
            }
            type.resize(value, 0);
            std::size_t count = 0;
            for (pugi::xml_node child = node.child(entryName); child;
                 child = child.next_sibling(entryName)) {
                type.resize(value, ++count);
                if (!ReadContent(child, entry, type.at(value, count - 1), error)) return false;
            }
            return true;
        }
        case ValueKind::Record:
            return ReadFields(node, type.record(), value, error);
        case ValueKind::ObjectRef:
        case ValueKind::ComponentRef:
        case ValueKind::Asset:
            return true;
    }
    return true;
}

bool ReadFields(pugi::xml_node node, const TypeInfo& type, void* record, std::string& error) {
    // In document order, so a repeated element replaces the value again: the last one counts.
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        const FieldInfo* field = type.FindField(child.name());
        if (!field || !Saved(field->Type())) continue;
        if (!ReadContent(child, field->Type(), field->Get(record), error)) return false;
    }
    return true;
}

}  // namespace

std::string XmlRecord::FormatFloat(float value) {
    return FormatReal(value);
}
std::string XmlRecord::FormatDouble(double value) {
    return FormatReal(value);
}
bool XmlRecord::ParseFloat(const char* text, float& value) {
    return ParseReal(text, value);
}
bool XmlRecord::ParseDouble(const char* text, double& value) {
    return ParseReal(text, value);
}

bool XmlRecord::ParseInt(const char* text, int& value) {
    std::string_view view = Trimmed(text);
    if (!view.empty() && view.front() == '+') view.remove_prefix(1);
    if (view.empty() || view.front() == '+') return false;
    int parsed = 0;
    auto [end, ec] = std::from_chars(view.data(), view.data() + view.size(), parsed);
    if (ec != std::errc() || end != view.data() + view.size()) return false;
    value = parsed;
    return true;
}

bool XmlRecord::ParseBool(const char* text, bool& value) {
    std::string_view view = Trimmed(text);
    if (view != "true" && view != "false") return false;
    value = view == "true";
    return true;
}

void XmlRecord::WriteFields(pugi::xml_node node, const TypeInfo& type, const void* record) {
    type.ForEachField([&](const FieldInfo& field) {
        const ValueType& fieldType = field.Type();
        if (!Saved(fieldType)) return;
        const void* value = field.Get(record);
        // An absent string writes nothing, so it reads back absent.
        if (IsOptionalString(fieldType) && fieldType.size(value) == 0) return;
        if (IsOptionalString(fieldType)) {
            WriteContent(node.append_child(field.name.c_str()), fieldType.element(),
                         fieldType.at(const_cast<void*>(value), 0));
            return;
        }
        WriteContent(node.append_child(field.name.c_str()), fieldType, value);
    });
}

pugi::xml_node XmlRecord::BeginDocument(pugi::xml_document& doc, const char* rootName) {
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc.append_child(rootName);
    root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    root.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
    return root;
}

std::string XmlRecord::Print(const pugi::xml_document& doc) {
    StringWriter writer;
    doc.save(writer, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    // A raw carriage return would come back as a line feed (XML normalises line ends), so it is
    // written as a reference. The printer never makes one itself: each came from a value.
    std::string out;
    out.reserve(writer.text.size());
    for (char c : writer.text) {
        if (c == '\r')
            out += "&#13;";
        else
            out.push_back(c);
    }
    return out;
}

std::string XmlRecord::Write(const TypeInfo& type, const void* record, const char* rootName) {
    pugi::xml_document doc;
    WriteFields(BeginDocument(doc, rootName), type, record);
    return Print(doc);
}

XmlReadResult XmlRecord::Read(std::string_view text, const char* rootName, const TypeInfo& type,
                              void* record) {
    XmlReadResult result;
    std::string problem;
    if (!CheckWellFormed(text, problem)) {
        result.error = "not well-formed XML: " + problem;
        return result;
    }
    pugi::xml_document doc;
    // Keep a value that is only white space (a string of spaces) instead of dropping it.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    if (!parsed) {
        result.error = std::string("not well-formed XML: ") + parsed.description() + " at offset " +
                       std::to_string(parsed.offset);
        return result;
    }
    std::string attribute;
    if (pugi::xml_node twice = DuplicateAttribute(doc.first_child(), attribute)) {
        result.error = "not well-formed XML: element " + PathOf(twice) + " has the attribute " +
                       attribute + " twice";
        return result;
    }
    pugi::xml_node root = doc.document_element();
    if (!root) {
        result.error = "the document has no root element";
        return result;
    }
    if (std::strcmp(root.name(), rootName) != 0) {
        result.error =
            std::string("the root element is <") + root.name() + ">, expected <" + rootName + ">";
        return result;
    }
    result.success = ReadFields(root, type, record, result.error);
    return result;
}

}  // namespace engine
