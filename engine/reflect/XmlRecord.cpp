#include "engine/reflect/XmlRecord.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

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

}  // namespace

std::string XmlRecord::FormatFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, ec == std::errc() ? end : buffer);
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
    if (view == "true") {
        value = true;
        return true;
    }
    if (view == "false") {
        value = false;
        return true;
    }
    return false;
}

bool XmlRecord::ParseFloat(const char* text, float& value) {
    std::string_view view = Trimmed(text);
    if (view == "INF") {
        value = std::numeric_limits<float>::infinity();
        return true;
    }
    if (view == "-INF") {
        value = -std::numeric_limits<float>::infinity();
        return true;
    }
    if (view == "NaN") {
        value = std::numeric_limits<float>::quiet_NaN();
        return true;
    }
    if (!view.empty() && view.front() == '+') view.remove_prefix(1);
    if (view.empty() || view.front() == '+') return false;
    float parsed = 0.0f;
    auto [end, ec] =
        std::from_chars(view.data(), view.data() + view.size(), parsed, std::chars_format::general);
    if (ec != std::errc() || end != view.data() + view.size()) return false;
    value = parsed;
    return true;
}

void XmlRecord::SetInt(pugi::xml_node node, long long value) {
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer) - 1, value);
    *(ec == std::errc() ? end : buffer) = '\0';
    node.append_child(pugi::node_pcdata).set_value(buffer);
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
    return std::move(writer.text);
}

pugi::xml_node XmlRecord::Parse(pugi::xml_document& doc, std::string_view text,
                                const char* rootName, std::string& error) {
    // Keep a value that is only white space (a string of spaces) instead of dropping it.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    if (!parsed) {
        error = std::string("not well-formed XML: ") + parsed.description() + " at offset " +
                std::to_string(parsed.offset);
        return {};
    }
    pugi::xml_node root = doc.document_element();
    if (!root) {
        error = "the document has no root element";
        return {};
    }
    if (std::strcmp(root.name(), rootName) != 0) {
        error =
            std::string("the root element is <") + root.name() + ">, expected <" + rootName + ">";
        return {};
    }
    return root;
}

std::string XmlRecord::Describe(pugi::xml_node node) {
    std::string path;
    for (pugi::xml_node n = node; n && n.type() == pugi::node_element; n = n.parent()) {
        path = path.empty() ? std::string(n.name()) : std::string(n.name()) + "/" + path;
    }
    return "element " + path;
}

}  // namespace engine
