/*
 * Checks the XML record writer and reader against each other and against literal text. The macros
 * below register the test structs' fields, and XmlRecord walks those registrations in both
 * directions: Write turns a struct into a document, Read fills a struct from one and reports
 * success or an error string. Read changes the struct it is given instead of building a new one,
 * so the starting contents matter and the tests choose them on purpose. The last test calls the
 * scalar format and parse functions directly, without a document around them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "engine/reflect/Reflect.h"
#include "engine/reflect/XmlRecord.h"

namespace xml_record_test {

// The gap between 0 and 3 separates an enumerator's value from its position. The text form is the
// name, so "angry" is written and read, while "3" is rejected even though it is angry's value.
enum class Mood { calm = 0, angry = 3 };

// The defaulted comparison uses float ==, which treats -0.0f and 0.0f as equal, so a test that
// cares about the sign of zero has to check it separately.
struct XmlPoint {
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const XmlPoint&) const = default;
};

struct XmlEntry {
    int iIndex = 0;
    XmlPoint vPos;
    bool operator==(const XmlEntry&) const = default;
};

struct XmlInner {
    std::vector<std::string> ListNames;
    int iPrice = 39;
    bool operator==(const XmlInner&) const = default;
};

// One field for each kind of value under test: scalars, text, optional text, lists of text,
// numbers and records, a nested record, an enum and a vector. Many defaults are non-zero (5, true,
// "Player", 0.5), so a field that was left alone can be told from one that was cleared.
struct XmlDoc {
    int iCount = 5;
    bool isOn = true;
    std::string strName = "Player";
    engine::OptionalString strCountry;
    float fScale = 1.0f;
    std::vector<std::string> ListIds;
    std::vector<XmlEntry> LIST_POS;
    XmlInner thisInner;
    // Starts with five empty entries, which shows whether reading a list replaces the entries
    // already there or appends to them.
    std::vector<std::string> ListFive = std::vector<std::string>(5);
    Mood eMood = Mood::calm;
    engine::Vec2 vSpot;
    double dWeight = 0.5;
    std::vector<int> ListNumbers;
    bool operator==(const XmlDoc&) const = default;
};

}  // namespace xml_record_test

// The order of the FIELD entries is the order of the elements that WritesOneElementPerFieldInOrder
// expects, so reordering them changes the document text. The registrations follow the struct
// definitions because they refer to the members by name.
KEYHOLE_ENUM(xml_record_test::Mood, calm, angry)
KEYHOLE_REFLECT(xml_record_test::XmlPoint, void, FIELD(x), FIELD(y))
KEYHOLE_REFLECT(xml_record_test::XmlEntry, void, FIELD(iIndex), FIELD(vPos))
KEYHOLE_REFLECT(xml_record_test::XmlInner, void, FIELD(ListNames), FIELD(iPrice))
KEYHOLE_REFLECT(xml_record_test::XmlDoc, void, FIELD(iCount), FIELD(isOn), FIELD(strName),
                FIELD(strCountry), FIELD(fScale), FIELD(ListIds), FIELD(LIST_POS), FIELD(thisInner),
                FIELD(ListFive), FIELD(eMood), FIELD(vSpot), FIELD(dWeight), FIELD(ListNumbers))

namespace engine {
namespace {

using namespace xml_record_test;

// Resets doc first, so whatever it holds afterwards is either a default or came from text. Tests
// that need earlier contents to survive call XmlRecord::Read themselves.
XmlReadResult ReadDoc(const std::string& text, XmlDoc& doc) {
    doc = XmlDoc{};
    return XmlRecord::Read(text, "Doc", doc);
}

// Compares the whole text, so indentation, escaping and order are all fixed here. strCountry is
// never set and gets no element, while an empty list still gets one, as in <ListNames />. List
// entries are named after their type: string, int or XmlEntry. Double quotes stay as they are in
// element text; only < and & are escaped in this value.
TEST(XmlRecordTest, WritesOneElementPerFieldInOrder) {
    XmlDoc doc;
    doc.iCount = -12;
    doc.strName = "a < b & \"c\"";
    doc.ListIds = {"key", ""};
    doc.LIST_POS = {XmlEntry{3, XmlPoint{1.5f, -0.1f}}};
    doc.eMood = Mood::angry;
    doc.vSpot = {0.0f, 2.5f};
    doc.dWeight = 0.1;
    doc.ListNumbers = {-1};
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
              "    <XmlEntry>\n"
              "      <iIndex>3</iIndex>\n"
              "      <vPos>\n"
              "        <x>1.5</x>\n"
              "        <y>-0.1</y>\n"
              "      </vPos>\n"
              "    </XmlEntry>\n"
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
              "  <eMood>angry</eMood>\n"
              "  <vSpot>\n"
              "    <x>0</x>\n"
              "    <y>2.5</y>\n"
              "  </vSpot>\n"
              "  <dWeight>0.1</dWeight>\n"
              "  <ListNumbers>\n"
              "    <int>-1</int>\n"
              "  </ListNumbers>\n"
              "</Doc>\n");
}

// Uses values at the edges of their types: INT_MIN and INT_MAX, the smallest positive float
// (1e-45f), the largest finite one, and fractions such as 2.0f / 3 that have no exact decimal
// form. The equality check therefore fails if the text drops even one bit of a number.
TEST(XmlRecordTest, WrittenDocumentReadsBackEqual) {
    XmlDoc doc;
    doc.iCount = INT_MIN;
    doc.isOn = false;
    // Leading and trailing blanks, a tab and a line feed must come back untouched, so the reader
    // may not trim text fields the way it trims numbers.
    doc.strName = "  spaced\tout \n<&>'\" tiếng Việt ";
    // Set to an empty string here, unlike in the writer test, where the field is left alone and
    // produces no element.
    doc.strCountry = "";
    doc.fScale = 0.1f;
    doc.ListIds = {"b", "a", "b", " ", ""};
    doc.LIST_POS = {XmlEntry{INT_MAX, XmlPoint{1e-45f, 3.4028235e38f}},
                    XmlEntry{-1, XmlPoint{-0.0f, 2.0f / 3}}};
    doc.thisInner = XmlInner{{"Kitchen"}, 0};
    // One entry against the five that back starts with: the result matches only if the reader
    // drops the old entries first.
    doc.ListFive = {"x"};
    doc.eMood = Mood::angry;
    doc.vSpot = {-1e10f, 0.3f};
    doc.dWeight = 1.0 / 3;
    doc.ListNumbers = {0, INT_MIN, 7};
    XmlDoc back;
    back.iCount = 99;  // the reader must not depend on what was there
    XmlReadResult read = XmlRecord::Read(XmlRecord::Write(doc, "Doc"), "Doc", back);
    ASSERT_TRUE(read.success) << read.error;
    EXPECT_EQ(back, doc);
    // The comparison above would also pass for +0.0f, so the sign bit is checked on its own.
    EXPECT_TRUE(std::signbit(back.LIST_POS[1].vPos.x));
}

// Carriage returns survive (as references, since XML turns a raw one into a line feed); what
// XML 1.0 cannot carry at all is written as U+FFFD, so the document always reads back.
TEST(XmlRecordTest, EveryStringWritesADocumentThatReadsBack) {
    // value goes into the writer and back is what the reader must return; they differ only where a
    // character had to be replaced.
    struct Case {
        std::string value;
        std::string back;
    };
    const std::string replacement = "\xEF\xBF\xBD";
    // The last case holds text that merely looks like a character reference. Its & has to be
    // escaped on writing, or the reader would meet a real reference to character 1, which it
    // rejects.
    const Case cases[] = {
        {"line\r\nnext\rlast\n", "line\r\nnext\rlast\n"},
        {"\r", "\r"},
        {"bell\x07 esc\x1b", "bell" + replacement + " esc" + replacement},
        {"bad \xff byte", "bad " + replacement + " byte"},
        {"\xEF\xBF\xBF", replacement},  // U+FFFF
        {"ok &#1; text", "ok &#1; text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        XmlDoc doc;
        doc.strName = c.value;
        const std::string text = XmlRecord::Write(doc, "Doc");
        // A raw carriage return in the output would be normalised to a line feed by an XML parser,
        // and "\r\n" would shrink to a single character.
        EXPECT_EQ(text.find('\r'), std::string::npos);
        XmlDoc back;
        XmlReadResult read = XmlRecord::Read(text, "Doc", back);
        ASSERT_TRUE(read.success) << read.error << "\n" << text;
        EXPECT_EQ(back.strName, c.back);
    }
    // A document with Windows line ends between its elements still reads.
    XmlDoc doc;
    ASSERT_TRUE(ReadDoc("<Doc>\r\n  <iCount>3</iCount>\r\n</Doc>\r\n", doc).success);
    EXPECT_EQ(doc.iCount, 3);
}

// The iCount inside Unknown must not leak into the document's own field, so 7 is never seen. Of
// the two direct iCount elements the later one wins, giving 6, and the blanks around 4 are no
// error. The foreign element inside ListFive is skipped without leaving an empty entry, so the
// list is exactly p, q.
TEST(XmlRecordTest, ReaderKeepsDefaultsAndIgnoresWhatItDoesNotKnow) {
    XmlDoc doc;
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

    // A list that is present gets exactly its entries; a nested record is filled field by field.
    XmlDoc filled;
    filled.thisInner = XmlInner{{"old"}, 5};
    filled.ListIds = {"old"};
    // Calls Read directly because ReadDoc would throw away the "old" entries and the price of 5
    // that this step is about. The empty ListNames element clears that list, while iPrice has no
    // element and stays 5.
    read = XmlRecord::Read(
        "<?xml version=\"1.0\" "
        "encoding=\"utf-8\"?>\n<Doc><thisInner><ListNames/></thisInner><ListIds/></Doc>",
        "Doc", filled);
    ASSERT_TRUE(read.success) << read.error;
    EXPECT_EQ(filled.thisInner, (XmlInner{{}, 5}));
    EXPECT_TRUE(filled.ListIds.empty());

    // A document without the five-entry list keeps its five empty strings.
    ASSERT_TRUE(ReadDoc("<Doc/>", doc).success);
    EXPECT_EQ(doc, XmlDoc{});
}

// Each error is a fragment searched for in the message, not the full message. Where a fragment
// holds a path such as Doc/vSpot/y, the reader must also name the nested element that failed.
TEST(XmlRecordTest, ReaderFailsOnBadDocumentsAndValues) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The groups run from broken markup, through text that breaks XML's rules on roots,
    // references, attributes and characters, to sound XML with unusable values. Number text must
    // be consumed whole and fit its type: "1.5" fails for an int although it begins with a digit,
    // and 99999999999 is beyond the int range. Bools are case-sensitive, so "True" fails.
    const std::vector<Case> cases = {
        {"", "not well-formed"},
        {"garbage", "not well-formed"},
        {"<Doc><iCount>1</iCount>", "not well-formed"},
        {"<Doc></Dog>", "not well-formed"},
        // Not XML at all, though a lax tree parser lets each through.
        {"<Doc/><Doc/>", "a second root element"},
        {"<Doc/>trailing", "content after the root element"},
        {"<Doc><iCount>1</iCount></Doc><!-- c --><x/>", "a second root element"},
        {"junk<Doc/>", "text before the root element"},
        {"<Doc><strName>&nbsp;</strName></Doc>", "unknown '&'"},
        {"<Doc><strName>fish & chips</strName></Doc>", "bare or unknown '&'"},
        {"<Doc a=\"x & y\"/>", "bare or unknown '&'"},
        {"<Doc><strName>&#1;</strName></Doc>", "unknown '&'"},
        {"<!DOCTYPE Doc [<!ENTITY e \"x\">]><Doc><strName>&e;</strName></Doc>",
         "document type declaration"},
        {"<Doc a=\"1\" a=\"2\"/>", "element Doc has the attribute a twice"},
        {"<Doc><thisInner b=\"\" b=\"\"/></Doc>", "Doc/thisInner has the attribute b twice"},
        {"<Doc><strName>\xff\xfe</strName></Doc>", "not UTF-8"},
        {"<Doc><strName>\xc0\xaf</strName></Doc>", "not UTF-8"},      // overlong "/"
        {"<Doc><strName>\xed\xa0\x80</strName></Doc>", "not UTF-8"},  // a surrogate
        {"<Doc><strName>\x01</strName></Doc>", "a character XML cannot hold"},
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
        {"<Doc><eMood>sad</eMood></Doc>", "is not a Mood"},
        {"<Doc><eMood>3</eMood></Doc>", "is not a Mood"},
        {"<Doc><vSpot><y>up</y></vSpot></Doc>", "element Doc/vSpot/y"},
        {"<Doc><ListNumbers><int>1</int><int>x</int></ListNumbers></Doc>", "is not an int"},
        {"<Doc><LIST_POS><XmlEntry><vPos><x>?</x></vPos></XmlEntry></LIST_POS></Doc>",
         "element Doc/LIST_POS/XmlEntry/vPos/x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        XmlDoc doc;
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
    // The expected text is short yet still identifies the float: 1.0f / 3 becomes 0.33333334,
    // which parses back to the same bits. Infinities use the XML Schema spellings INF and -INF.
    for (const FloatCase& c : {FloatCase{0.0f, "0"}, FloatCase{-2.5f, "-2.5"},
                               FloatCase{0.1f, "0.1"}, FloatCase{1.0f / 3, "0.33333334"},
                               FloatCase{1e-45f, "1e-45"}, FloatCase{16777216.0f, "16777216"},
                               FloatCase{std::numeric_limits<float>::infinity(), "INF"},
                               FloatCase{-std::numeric_limits<float>::infinity(), "-INF"}}) {
        EXPECT_EQ(XmlRecord::FormatFloat(c.value), c.text);
        // Starts at 7, which is none of the expected values, so a parse that reports success
        // without storing anything is caught.
        float back = 7.0f;
        ASSERT_TRUE(XmlRecord::ParseFloat(c.text, back)) << c.text;
        EXPECT_EQ(back, c.value);
    }
    // Kept out of the loop because NaN never compares equal to itself, so the round-trip check
    // there could not pass.
    EXPECT_EQ(XmlRecord::FormatFloat(std::nanf("")), "NaN");
    int i = 0;
    EXPECT_TRUE(XmlRecord::ParseInt("+8", i));
    EXPECT_EQ(i, 8);
    // Surrounding whitespace, line feeds included, is skipped around a number. The next failing
    // case, 2147483648, is one more than INT_MAX and must be refused, not wrapped around.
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
