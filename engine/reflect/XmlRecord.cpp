/*
 * Turns a reflected record into XML text and back, with one child element per saved field and
 * recursion through lists and nested records. Writing goes from Write through BeginDocument and
 * WriteFields to WriteContent, and Print makes the text. Read first refuses text that
 * CheckWellFormed, the pugixml parser or DuplicateAttribute objects to, and only then lets
 * ReadFields and ReadContent fill the record. Both sides share the field names, the entry names
 * and the number spellings, so a change to one needs its match in the other. UnknownFields and
 * WithFields carry elements that the type has no field for into another document.
 */
#include "engine/reflect/XmlRecord.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Color.h"
#include "engine/core/FloatChars.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/reflect/ValueVisit.h"

namespace engine {
namespace {

// These four are the only characters XML counts as white space; std::isspace would also accept
// vertical tab and form feed.
bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/// The value text without surrounding XML white space.
std::string_view Trimmed(const char* text) {
    // Needs a zero-terminated, non-null text. The view points into it, so it must not outlive the
    // caller's buffer.
    std::string_view view(text);
    while (!view.empty() && IsXmlSpace(view.front())) view.remove_prefix(1);
    while (!view.empty() && IsXmlSpace(view.back())) view.remove_suffix(1);
    return view;
}

/// Collects printed output into a string.
struct StringWriter : pugi::xml_writer {
    std::string text;
    // The printer may deliver one document in several pieces, so each call appends.
    void write(const void* data, size_t size) override {
        text.append(static_cast<const char*>(data), size);
    }
};

// Spells the special values exactly as ParseReal expects them, so infinities and NaN survive a
// round trip.
template <class F>
std::string FormatReal(F value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    char buffer[40];
    auto [end, ec] = FloatToChars(buffer, buffer + sizeof(buffer), value);
    // When the conversion fails, the range runs from buffer to buffer and the result is an empty
    // string.
    return std::string(buffer, ec == std::errc() ? end : buffer);
}

// Accepts surrounding white space and one leading plus, and requires the rest to be one complete
// number. `value` is assigned only on success, so a caller's default stays in place when the text
// is refused.
template <class F>
bool ParseReal(const char* text, F& value) {
    std::string_view view = Trimmed(text);
    // The special spellings are matched by case and in full, before the number conversion gets to
    // see them.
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
    auto [end, ec] = FloatFromChars(view.data(), view.data() + view.size(), parsed);
    // Stopping short of the end means trailing characters: "1.5x" converts to 1.5 but leaves the
    // "x", so it is refused.
    if (ec != std::errc() || end != view.data() + view.size()) return false;
    value = parsed;
    return true;
}

// Adds a text node and does not replace an earlier one, so it is meant for a newly made element.
// pugixml copies the string, which lets callers pass the c_str() of a temporary.
void SetText(pugi::xml_node node, const char* text) {
    node.append_child(pugi::node_pcdata).set_value(text);
}

/// Decodes one UTF-8 sequence at `i` (strictly: no overlong forms, no surrogates); -1 when the
/// bytes there are not UTF-8. `i` moves past what was read.
long DecodeUtf8(std::string_view text, std::size_t& i) {
    // char may be signed; without the cast a byte such as 0xE2 would be negative and pass the
    // "lead < 0x80" test as ASCII.
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    int extra = 0;
    long code = 0;
    // The smallest code that needs this many bytes. The pair C0 AF decodes to 0x2F, which is below
    // 0x80, and is refused as overlong.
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
        // The byte that breaks the sequence is not consumed. For E2 41, `i` ends on the 41, so the
        // next call still reads it as "A".
        if (at >= text.size() || (byte(at) & 0xC0) != 0x80) {
            i = at;
            return -1;
        }
        // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and ends as
        // 0x20AC.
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
    // DecodeUtf8 moves `i` on by at least one byte even when it fails, so the loop ends. A broken
    // sequence gives one replacement character for all the bytes read in that call.
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const long code = DecodeUtf8(text, i);
        if (code >= 0 && IsXmlChar(code)) {
            // Copies the original bytes and does not encode the code again, so valid text comes
            // out byte for byte the same.
            out.append(text.substr(start, i - start));
        } else {
            out += "\xEF\xBF\xBD";
        }
    }
    return out;
}

// `at` is the index of the "&". On success `end` is the index of the closing ";", from which the
// caller continues. A bare "&" with a ";" somewhere later fails as well, because everything
// between them is taken as the name.
bool ValidReference(std::string_view text, std::size_t at, std::size_t& end) {
    end = text.find(';', at);
    if (end == std::string_view::npos) return false;
    const std::string_view name = text.substr(at + 1, end - at - 1);
    if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos")
        return true;
    if (name.size() < 2 || name[0] != '#') return false;
    const bool hex = name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    // Leading zeros count towards the eight digits. A value too large for long is reported by
    // from_chars and refused below.
    if (digits.empty() || digits.size() > 8) return false;
    long code = 0;
    auto [ptr, ec] =
        std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
    // For "&#x41;" the digits are "41", read in base 16 as 65, which is allowed. "&#0;" is a
    // proper number but names a character XML cannot hold, so it fails.
    return ec == std::errc() && ptr == digits.data() + digits.size() && IsXmlChar(code);
}

/// What the tree parser lets through but XML does not allow: text that is not UTF-8 or holds
/// characters XML cannot carry, a document type declaration (a save has none, so any entity
/// beyond the five built-in ones is undefined), a bare or unknown "&", and anything but
/// comments, processing instructions and white space outside the one root element.
bool CheckWellFormed(std::string_view text, std::string& error) {
    // Two passes: the first checks every character, the second follows the markup with `i`. The
    // byte-order mark is skipped because the second pass would take it for text before the root.
    // Offsets in messages still count from the start of `text`, mark included.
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
    // `depth` is the number of elements open at `i`. `rootSeen` stays true once a tag has been
    // passed, which tells the space before the root from the space after it.
    int depth = 0;
    bool rootSeen = false;
    // Moves `i` past the end marker, or leaves it alone and returns false when there is none. The
    // callers then leave the main loop, so an unterminated construct is left to the tree parser.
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
                // Comments and CDATA sections also begin with "<!" and were matched above, so this
                // test has to come after them.
                error = "a document type declaration at offset " + std::to_string(i);
                return false;
            } else {
                const bool closing = rest.size() > 1 && rest[1] == '/';
                // In "<a/><b/>" the first tag leaves depth at 0 with rootSeen set, so "<b/>" is
                // refused at offset 4.
                if (!closing && depth == 0 && rootSeen) {
                    error = "a second root element at offset " + std::to_string(i);
                    return false;
                }
                // To the end of the tag; attribute values may hold ">" and references.
                std::size_t j = i + 1;
                // Holds the quote character that opened the current attribute value, or 0 outside
                // one. Only the same character closes it, so in <a b="x>y'z"> neither the inner
                // ">" nor the apostrophe ends anything.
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
                    // A self-closing tag has "/" right before its ">" and opens nothing, so depth
                    // stays as it was.
                    ++depth;
                }
                rootSeen = true;
                i = j + 1;
            }
            continue;
        }
        // This comes before the reference check, so even a valid reference such as "&#32;" is
        // refused outside the root.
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
            // Continues after the ";", as the whole reference has been checked.
            i = end + 1;
            continue;
        }
        ++i;
    }
    return true;  // what is left unfinished, the tree parser reports
}

/// The first element (in document order) that carries an attribute twice, or nothing.
pugi::xml_node DuplicateAttribute(pugi::xml_node node, std::string& name) {
    // Looks at an element before its children and at its children before its next sibling, which
    // gives document order. The recursion goes as deep as the elements are nested, and each
    // element's attributes are compared pair by pair.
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
    // The value pointer is null because only the type matters, so no handler here may read through
    // it. ReadContent finds list entries by this same name: if a name changes, lists saved under
    // the old one read back empty.
    return VisitValue(type, static_cast<const void*>(nullptr),
                      Overloaded{
                          [](const bool*) { return "boolean"; },
                          [](const int*) { return "int"; },
                          [](const float*) { return "float"; },
                          [](const double*) { return "double"; },
                          [](const std::string*) { return "string"; },
                          [](const Vec2*) { return "Vector2"; },
                          [](const Vec3*) { return "Vector3"; },
                          [](const Color*) { return "Color"; },
                          [](const Quat*) { return "Quaternion"; },
                          [](EnumView<const void> e) { return e.type.enumInfo().Name().c_str(); },
                          [](RecordView<const void> r) { return r.type.record().Name().c_str(); },
                          [](ListView<const void>) { return "ArrayOfEntry"; },
                          // References are not saved.
                          [](ObjectRefView<const void>) { return "entry"; },
                          [](ComponentRefView<const void>) { return "entry"; },
                          [](AssetView<const void>) { return "entry"; },
                      });
}

// Tests only the outer kind. A list of references therefore counts as saved: it is written as
// empty "entry" elements and reads back with the same length and default entries.
bool Saved(const ValueType& type) {
    return type.kind != ValueKind::ObjectRef && type.kind != ValueKind::ComponentRef &&
           type.kind != ValueKind::Asset;
}

// Each part becomes a child element of its own, such as <x> and <y>, and ReadFloats looks the
// parts up by those names.
void WriteFloats(pugi::xml_node node, std::initializer_list<std::pair<const char*, float>> parts) {
    for (const auto& [name, value] : parts) {
        SetText(node.append_child(name), XmlRecord::FormatFloat(value).c_str());
    }
}

// Fills an element that the caller has already created and named. Lists and records add child
// elements and recurse; the other saved kinds end in text or in float parts.
void WriteContent(pugi::xml_node node, const ValueType& type, const void* value) {
    using V = const void;
    VisitValue(type, value,
               Overloaded{
                   [&](const bool* v) { SetText(node, *v ? "true" : "false"); },
                   [&](const int* v) {
                       // The longest 32-bit int, -2147483648, takes 11 characters. One byte is
                       // held back from to_chars for the terminator, which to_chars does not
                       // write.
                       char buffer[16];
                       auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer) - 1, *v);
                       *(ec == std::errc() ? end : buffer) = '\0';
                       SetText(node, buffer);
                   },
                   [&](const float* v) { SetText(node, XmlRecord::FormatFloat(*v).c_str()); },
                   [&](const double* v) { SetText(node, XmlRecord::FormatDouble(*v).c_str()); },
                   [&](const std::string* v) {
                       // An empty string leaves the element without a text node, and reading such
                       // an element gives "" again.
                       if (!v->empty()) SetText(node, XmlSafe(*v).c_str());
                   },
                   [&](const Vec2* v) {
                       WriteFloats(node, {{"x", v->x}, {"y", v->y}});
                   },
                   [&](const Vec3* v) {
                       WriteFloats(node, {{"x", v->x}, {"y", v->y}, {"z", v->z}});
                   },
                   [&](const Color* c) {
                       WriteFloats(node, {{"r", c->r}, {"g", c->g}, {"b", c->b}, {"a", c->a}});
                   },
                   [&](const Quat* q) {
                       WriteFloats(node, {{"x", q->x}, {"y", q->y}, {"z", q->z}, {"w", q->w}});
                   },
                   [&](EnumView<V> e) {
                       const std::int64_t raw = e.type.getEnum(e.value);
                       const std::string* name = e.type.enumInfo().NameOf(raw);
                       // A value without a member name is written as its number. The temporary
                       // string lives until SetText returns, so its c_str() stays valid for the
                       // call.
                       SetText(node, name ? name->c_str() : std::to_string(raw).c_str());
                   },
                   [&](ListView<V> l) {
                       const ValueType& entry = l.type.element();
                       const char* entryName = EntryName(entry);
                       // ValueType::at takes a non-const list, hence the cast; the entries are
                       // only read here.
                       void* list = const_cast<void*>(l.value);
                       const std::size_t count = l.type.size(l.value);
                       for (std::size_t i = 0; i < count; ++i)
                           WriteContent(node.append_child(entryName), entry, l.type.at(list, i));
                   },
                   [&](RecordView<V> r) { XmlRecord::WriteFields(node, r.type.record(), r.value); },
                   // References are not saved.
                   [](ObjectRefView<V>) {},
                   [](ComponentRefView<V>) {},
                   [](AssetView<V>) {},
               });
}

std::string PathOf(pugi::xml_node node) {
    std::string path;
    // Stops at the document node, which is not an element. For an <x> inside <pos> inside the root
    // <Save> the path is "Save/pos/x".
    for (pugi::xml_node n = node; n && n.type() == pugi::node_element; n = n.parent()) {
        path = path.empty() ? std::string(n.name()) : std::string(n.name()) + "/" + path;
    }
    return path;
}

// Returns false in every case, so a reader can write "Parse(...) || Bad(...)" to fill in the
// message and fail in one expression.
bool Bad(pugi::xml_node node, const char* text, const char* kind, std::string& error) {
    error = "element " + PathOf(node) + ": \"" + text + "\" is not " + kind;
    return false;
}

// Declared ahead because it and ReadContent call each other: records hold fields, and fields can
// hold records.
bool ReadFields(pugi::xml_node node, const TypeInfo& type, void* record, std::string& error);

/// Reads the named float parts of a vector-like value; missing parts keep their value.
bool ReadFloats(pugi::xml_node node, std::initializer_list<std::pair<const char*, float*>> parts,
                std::string& error) {
    for (const auto& [name, target] : parts) {
        // Goes through every element of that name, so the last repeat counts. A part that is
        // present but empty is an error, unlike a missing one.
        for (pugi::xml_node part = node.child(name); part; part = part.next_sibling(name)) {
            if (!XmlRecord::ParseFloat(part.text().get(), *target)) {
                return Bad(part, part.text().get(), "a float", error);
            }
        }
    }
    return true;
}

// Returns false with `error` set at the first value that does not parse. Scalars and enums then
// keep their old value, but lists and records may already be partly filled. Strings take the text
// untrimmed, while the other text values ignore surrounding white space.
bool ReadContent(pugi::xml_node node, const ValueType& type, void* value, std::string& error) {
    const char* text = node.text().get();
    return VisitValue(
        type, value,
        Overloaded{
            [&](bool* v) {
                return XmlRecord::ParseBool(text, *v) || Bad(node, text, "a bool", error);
            },
            [&](int* v) {
                return XmlRecord::ParseInt(text, *v) || Bad(node, text, "an int", error);
            },
            [&](float* v) {
                return XmlRecord::ParseFloat(text, *v) || Bad(node, text, "a float", error);
            },
            [&](double* v) {
                return XmlRecord::ParseDouble(text, *v) || Bad(node, text, "a double", error);
            },
            [&](std::string* v) {
                *v = text;
                return true;
            },
            [&](Vec2* v) {
                return ReadFloats(node, {{"x", &v->x}, {"y", &v->y}}, error);
            },
            [&](Vec3* v) {
                return ReadFloats(node, {{"x", &v->x}, {"y", &v->y}, {"z", &v->z}}, error);
            },
            [&](Color* c) {
                return ReadFloats(node, {{"r", &c->r}, {"g", &c->g}, {"b", &c->b}, {"a", &c->a}},
                                  error);
            },
            [&](Quat* q) {
                return ReadFloats(node, {{"x", &q->x}, {"y", &q->y}, {"z", &q->z}, {"w", &q->w}},
                                  error);
            },
            [&](EnumView<void> e) {
                // An unknown member name fails the read and does not fall back to a default.
                std::optional<std::int64_t> member = e.type.enumInfo().ValueOf(Trimmed(text));
                if (!member)
                    return Bad(node, text, ("a " + e.type.enumInfo().Name()).c_str(), error);
                e.type.setEnum(e.value, *member);
                return true;
            },
            [&](ListView<void> l) {
                // An optional string is described as a list but written without entry elements.
                // Without this branch, the code below would find no entries in it and leave the
                // string absent.
                if (IsOptionalString(l.type)) {
                    // The element is present: the string is, even when empty.
                    l.type.resize(l.value, 1);
                    *static_cast<std::string*>(l.type.at(l.value, 0)) = text;
                    return true;
                }
                const ValueType& entry = l.type.element();
                const char* entryName = EntryName(entry);
                // Empties the list first so that every entry starts from its default. Otherwise an
                // entry record that lacks an element would keep a value from whatever the list
                // held before.
                l.type.resize(l.value, 0);
                std::size_t count = 0;
                for (pugi::xml_node child = node.child(entryName); child;
                     child = child.next_sibling(entryName)) {
                    // Growing the list can move its entries, so the entry's address is taken only
                    // after the resize.
                    l.type.resize(l.value, ++count);
                    if (!ReadContent(child, entry, l.type.at(l.value, count - 1), error))
                        return false;
                }
                return true;
            },
            [&](RecordView<void> r) { return ReadFields(node, r.type.record(), r.value, error); },
            // References are not saved.
            [](ObjectRefView<void>) { return true; },
            [](ComponentRefView<void>) { return true; },
            [](AssetView<void>) { return true; },
        });
}

// Fields without an element keep the value `record` came with, so the caller sets the defaults
// beforehand.
bool ReadFields(pugi::xml_node node, const TypeInfo& type, void* record, std::string& error) {
    // In document order, so a repeated element replaces the value again: the last one counts.
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        const FieldInfo* field = type.FindField(child.name());
        // Elements that name no field, or a reference field, are passed over without an error.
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

// Follows the same rules as ParseReal. " +7 " gives 7; "7.0" is refused for its leftover ".0", and
// a number outside the range of int is refused without being clamped.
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

// Only the lower-case words are accepted; "1", "0" and "True" are refused, and `value` then stays
// unchanged.
bool XmlRecord::ParseBool(const char* text, bool& value) {
    std::string_view view = Trimmed(text);
    if (view != "true" && view != "false") return false;
    value = view == "true";
    return true;
}

// Adds to whatever `node` already holds, one element per saved field in the order ForEachField
// gives. It also serves nested records, through WriteContent.
void XmlRecord::WriteFields(pugi::xml_node node, const TypeInfo& type, const void* record) {
    type.ForEachField([&](const FieldInfo& field) {
        const ValueType& fieldType = field.Type();
        if (!Saved(fieldType)) return;
        const void* value = field.Get(record);
        // An absent string writes nothing, so it reads back absent.
        if (IsOptionalString(fieldType) && fieldType.size(value) == 0) return;
        // Writes the string straight into the field's element, with no entry element around it. A
        // present but empty string thus gives an empty element, which ReadContent tells apart from
        // an absent one.
        if (IsOptionalString(fieldType)) {
            WriteContent(node.append_child(field.name.c_str()), fieldType.element(),
                         fieldType.at(const_cast<void*>(value), 0));
            return;
        }
        WriteContent(node.append_child(field.name.c_str()), fieldType, value);
    });
}

// The returned root is a handle into `doc`, so `doc` has to outlive it.
pugi::xml_node XmlRecord::BeginDocument(pugi::xml_document& doc, const char* rootName) {
    // Print turns off pugixml's automatic declaration, so this node is what puts one into the
    // output. It has to be added before the root.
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

// Returns the elements directly under the root that `type` has no field for, as a fragment with
// neither root nor declaration. The result is empty when there are none, when the text does not
// parse or when the root has another name. Unknown elements inside nested records are not
// collected.
std::string XmlRecord::UnknownFields(std::string_view text, const char* rootName,
                                     const TypeInfo& type) {
    pugi::xml_document doc;
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    if (!doc.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8)) return {};
    pugi::xml_node root = doc.document_element();
    if (!root || std::strcmp(root.name(), rootName) != 0) return {};
    pugi::xml_document kept;
    for (pugi::xml_node child : root.children()) {
        if (child.type() != pugi::node_element || type.FindField(child.name())) continue;
        kept.append_copy(child);
    }
    if (!kept.first_child()) return {};
    StringWriter writer;
    kept.save(writer, "  ", pugi::format_default | pugi::format_no_declaration,
              pugi::encoding_utf8);
    return writer.text;
}

// Appends the elements of `fields` to the end of the root. An element whose name the document
// already has is left out: with <a> in the document and <a> and <b> in `fields`, only <b> is
// added. If either text does not parse, the document comes back unchanged.
std::string XmlRecord::WithFields(const std::string& document, const std::string& fields) {
    if (fields.empty()) return document;
    pugi::xml_document doc, extra;
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    // The default options drop the declaration while parsing, and Print adds none, so without this
    // flag the result would lose it.
    if (!doc.load_buffer(document.data(), document.size(), options | pugi::parse_declaration,
                         pugi::encoding_utf8) ||
        !extra.load_buffer(fields.data(), fields.size(), options, pugi::encoding_utf8))
        return document;
    pugi::xml_node root = doc.document_element();
    for (pugi::xml_node child : extra.children())
        if (child.type() == pugi::node_element && !root.child(child.name()))
            root.append_copy(child);
    return Print(doc);
}

// The checks run from the raw text to the tree to the root name, and none of them touches
// `record`. A document refused by any of them leaves the record as it was.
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
    // pugixml accepts a repeated attribute, so this is looked for in the finished tree.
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
    // From here on `record` changes as elements are read. If a value fails, the fields before it
    // keep what was read, so a caller that needs all or nothing should read into a copy.
    result.success = ReadFields(root, type, record, result.error);
    return result;
}

}  // namespace engine
