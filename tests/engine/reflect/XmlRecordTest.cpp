#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "engine/reflect/XmlRecord.h"

namespace engine {
namespace {

struct Point {
    static constexpr const char* kXmlName = "Point";
    float x = 0.0f;
    float y = 0.0f;
    template <class V>
    void VisitFields(V&& v) {
        v("x", x);
        v("y", y);
    }
    bool operator==(const Point&) const = default;
};

struct Entry {
    static constexpr const char* kXmlName = "Entry";
    int iIndex = 0;
    Point vPos;
    template <class V>
    void VisitFields(V&& v) {
        v("iIndex", iIndex);
        v("vPos", vPos);
    }
    bool operator==(const Entry&) const = default;
};

struct Inner {
    static constexpr const char* kXmlName = "Inner";
    std::vector<std::string> ListNames;
    int iPrice = 39;
    template <class V>
    void VisitFields(V&& v) {
        v("ListNames", ListNames);
        v("iPrice", iPrice);
    }
    bool operator==(const Inner&) const = default;
};

struct Doc {
    static constexpr const char* kXmlName = "Doc";
    int iCount = 5;
    bool isOn = true;
    std::string strName = "Player";
    std::optional<std::string> strCountry;
    float fScale = 1.0f;
    std::vector<std::string> ListIds;
    std::vector<Entry> LIST_POS;
    Inner thisInner;
    std::vector<std::string> ListFive = std::vector<std::string>(5);
    template <class V>
    void VisitFields(V&& v) {
        v("iCount", iCount);
        v("isOn", isOn);
        v("strName", strName);
        v("strCountry", strCountry);
        v("fScale", fScale);
        v("ListIds", ListIds);
        v("LIST_POS", LIST_POS);
        v("thisInner", thisInner);
        v("ListFive", ListFive);
    }
    bool operator==(const Doc&) const = default;
};

XmlReadResult ReadDoc(const std::string& text, Doc& doc) {
    doc = Doc{};
    return XmlRecord::Read(text, "Doc", doc);
}

TEST(XmlRecordTest, WritesOneElementPerFieldInOrder) {
    Doc doc;
    doc.iCount = -12;
    doc.strName = "a < b & \"c\"";
    doc.ListIds = {"key", ""};
    doc.LIST_POS = {Entry{3, Point{1.5f, -0.1f}}};
    EXPECT_EQ(XmlRecord::Write(doc, "Doc"),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<Doc xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
              "  <iCount>-12</iCount>\n"
              "  <isOn>true</isOn>\n"
              "  <strName>a &lt; b &amp; \"c\"</strName>\n"
              "  <fScale>1</fScale>\n"
              "  <ListIds>\n"
              "    <string>key</string>\n"
              "    <string />\n"
              "  </ListIds>\n"
              "  <LIST_POS>\n"
              "    <Entry>\n"
              "      <iIndex>3</iIndex>\n"
              "      <vPos>\n"
              "        <x>1.5</x>\n"
              "        <y>-0.1</y>\n"
              "      </vPos>\n"
              "    </Entry>\n"
              "  </LIST_POS>\n"
              "  <thisInner>\n"
              "    <ListNames />\n"
              "    <iPrice>39</iPrice>\n"
              "  </thisInner>\n"
              "  <ListFive>\n"
              "    <string />\n"
              "    <string />\n"
              "    <string />\n"
              "    <string />\n"
              "    <string />\n"
              "  </ListFive>\n"
              "</Doc>\n");
}

TEST(XmlRecordTest, WrittenDocumentReadsBackEqual) {
    Doc doc;
    doc.iCount = INT_MIN;
    doc.isOn = false;
    doc.strName = "  spaced\tout \n<&>'\" tiếng Việt ";
    doc.strCountry = "";
    doc.fScale = 0.1f;
    doc.ListIds = {"b", "a", "b", " ", ""};
    doc.LIST_POS = {Entry{INT_MAX, Point{1e-45f, 3.4028235e38f}},
                    Entry{-1, Point{-0.0f, 2.0f / 3}}};
    doc.thisInner = Inner{{"Kitchen"}, 0};
    doc.ListFive = {"x"};
    Doc back;
    back.iCount = 99;  // the reader must not depend on what was there
    XmlReadResult read = XmlRecord::Read(XmlRecord::Write(doc, "Doc"), "Doc", back);
    ASSERT_TRUE(read.success) << read.error;
    EXPECT_EQ(back, doc);
    EXPECT_TRUE(std::signbit(back.LIST_POS[1].vPos.x));
}

TEST(XmlRecordTest, ReaderKeepsDefaultsAndIgnoresWhatItDoesNotKnow) {
    Doc doc;
    // No declaration, no namespaces, unknown elements and attributes, repeated elements.
    XmlReadResult read = ReadDoc(
        "<Doc extra=\"1\"><Unknown><iCount>7</iCount></Unknown>"
        "<iCount> 4 </iCount><iCount>6</iCount>"
        "<ListFive><string>p</string><other/><string>q</string></ListFive>"
        "<thisInner><iPrice>1</iPrice></thisInner><strCountry>vn</strCountry></Doc>",
        doc);
    ASSERT_TRUE(read.success) << read.error;
    EXPECT_EQ(doc.iCount, 6);
    EXPECT_TRUE(doc.isOn);
    EXPECT_EQ(doc.strName, "Player");
    EXPECT_EQ(doc.strCountry, "vn");
    EXPECT_EQ(doc.ListFive, (std::vector<std::string>{"p", "q"}));
    EXPECT_EQ(doc.thisInner.iPrice, 1);
    EXPECT_TRUE(doc.thisInner.ListNames.empty());

    // A nested record or list that is present is built anew, not merged into what was there.
    Doc filled;
    filled.thisInner = Inner{{"old"}, 5};
    filled.ListIds = {"old"};
    read = XmlRecord::Read(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Doc><thisInner/><ListIds/></Doc>", "Doc",
        filled);
    ASSERT_TRUE(read.success) << read.error;
    EXPECT_EQ(filled.thisInner, Inner{});
    EXPECT_TRUE(filled.ListIds.empty());

    // A document without the five-entry list keeps its five empty strings.
    ASSERT_TRUE(ReadDoc("<Doc/>", doc).success);
    EXPECT_EQ(doc, Doc{});
}

TEST(XmlRecordTest, ReaderFailsOnBadDocumentsAndValues) {
    struct Case {
        const char* text;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"", "not well-formed"},
        {"garbage", "not well-formed"},
        {"<Doc><iCount>1</iCount>", "not well-formed"},
        {"<Doc></Dog>", "not well-formed"},
        {"<Other><iCount>1</iCount></Other>", "root element is <Other>"},
        {"<x:Doc xmlns:x=\"u\"/>", "root element is <x:Doc>"},
        {"<Doc><iCount>abc</iCount></Doc>", "element Doc/iCount: \"abc\" is not an int"},
        {"<Doc><iCount></iCount></Doc>", "is not an int"},
        {"<Doc><iCount>1.5</iCount></Doc>", "is not an int"},
        {"<Doc><iCount>99999999999</iCount></Doc>", "is not an int"},
        {"<Doc><iCount>++1</iCount></Doc>", "is not an int"},
        {"<Doc><isOn>True</isOn></Doc>", "is not a bool"},
        {"<Doc><isOn>1</isOn></Doc>", "is not a bool"},
        {"<Doc><fScale>fast</fScale></Doc>", "is not a float"},
        {"<Doc><LIST_POS><Entry><vPos><x>?</x></vPos></Entry></LIST_POS></Doc>",
         "element Doc/LIST_POS/Entry/vPos/x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Doc doc;
        XmlReadResult read = ReadDoc(c.text, doc);
        EXPECT_FALSE(read.success);
        EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
    }
}

TEST(XmlRecordTest, ScalarEncodings) {
    struct FloatCase {
        float value;
        const char* text;
    };
    for (const FloatCase& c : {FloatCase{0.0f, "0"}, FloatCase{-2.5f, "-2.5"},
                               FloatCase{0.1f, "0.1"}, FloatCase{1.0f / 3, "0.33333334"},
                               FloatCase{1e-45f, "1e-45"}, FloatCase{16777216.0f, "16777216"},
                               FloatCase{std::numeric_limits<float>::infinity(), "INF"},
                               FloatCase{-std::numeric_limits<float>::infinity(), "-INF"}}) {
        EXPECT_EQ(XmlRecord::FormatFloat(c.value), c.text);
        float back = 7.0f;
        ASSERT_TRUE(XmlRecord::ParseFloat(c.text, back)) << c.text;
        EXPECT_EQ(back, c.value);
    }
    EXPECT_EQ(XmlRecord::FormatFloat(std::nanf("")), "NaN");
    int i = 0;
    EXPECT_TRUE(XmlRecord::ParseInt("+8", i));
    EXPECT_EQ(i, 8);
    EXPECT_TRUE(XmlRecord::ParseInt("\n -2147483648 \t", i));
    EXPECT_EQ(i, INT_MIN);
    EXPECT_FALSE(XmlRecord::ParseInt("2147483648", i));
    EXPECT_FALSE(XmlRecord::ParseInt("0x10", i));
    bool b = false;
    EXPECT_TRUE(XmlRecord::ParseBool(" true ", b));
    EXPECT_TRUE(b);
    EXPECT_FALSE(XmlRecord::ParseBool("yes", b));
}

}  // namespace
}  // namespace engine
