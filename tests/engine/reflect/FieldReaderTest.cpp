/*
 * Checks the reader that fills reflected records from JSON and collects problems as lines naming
 * the file, the field and the reason. It is tried on a small record declared here, on a timeline
 * that accepts two spellings of a track kind, and on sections of a services file. Reading does not
 * stop at the first fault, so one bad object can yield several lines.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/media/Timeline.h"
#include "engine/reflect/FieldReader.h"
#include "engine/reflect/Reflect.h"
#include "engine/services/ServicesConfig.h"

namespace field_reader_test {

enum class Lamp { Off, Dim, Bright };

struct Bulb {
    int watts = 0;
    Lamp lamp = Lamp::Off;
    std::string socketName;
};

}  // namespace field_reader_test

// Bright has two names: both are accepted when reading, and the first is the one given back by
// NameOf.
KEYHOLE_ENUM_NAMED(field_reader_test::Lamp, (Off, "off"), (Dim, "dim"), (Bright, "bright"),
                   (Bright, "full"))
KEYHOLE_REFLECT(field_reader_test::Bulb, void, REQUIRED_FIELD(watts), FIELD(lamp),
                FIELD_AS(socketName, "socket_name"))

namespace field_reader_test {
namespace {

using engine::ContentProblem;
using engine::FieldReader;
using nlohmann::json;

std::string Lines(const std::vector<ContentProblem>& problems) {
    std::string out;
    for (const auto& line : engine::ProblemLines(problems)) out += line + "\n";
    return out;
}

// What every format declared as a record gets from the one reader: required fields, file keys
// of their own, member names of their own with aliases, and the problem line of scenes.
TEST(FieldReaderTest, RecordsReadWithRequiredFieldsFileKeysAndNamedMembers) {
    struct Case {
        const char* text;
        const char* problem;  // "" when it reads
    };
    // Only watts is required, so the second case reads without a socket name. Enum names are
    // case-sensitive, and an alias is listed among the members in the message. A number in quotes
    // is not converted.
    const Case cases[] = {
        {R"({"watts": 40, "lamp": "dim", "socket_name": "E27"})", ""},
        {R"({"watts": 40, "lamp": "full"})", ""},
        {R"({"lamp": "dim"})", "bulb.json: field 'watts': missing"},
        {R"({"watts": 40, "lamp": "Dim"})",
         "bulb.json: field 'lamp': bad enum member 'Dim' of Lamp (members: off, dim, bright, "
         "full)"},
        {R"({"watts": 40, "socketName": "E27"})",
         "bulb.json: field 'socketName': unknown field of Bulb"},
        {R"({"watts": "40"})",
         "bulb.json: field 'watts': wrong type: expected a whole number, got a string"},
    };
    for (const Case& c : cases) {
        std::vector<ContentProblem> problems;
        FieldReader reader(problems);
        reader.SetWhere("bulb.json", "");
        Bulb bulb;
        const bool ok = reader.ReadRecord(json::parse(c.text), bulb);
        EXPECT_EQ(ok, *c.problem == '\0') << c.text;
        // Comparing the whole text, not a part of it, also shows that no second problem was
        // reported.
        EXPECT_EQ(Lines(problems), *c.problem ? std::string(c.problem) + "\n" : "") << c.text;
        if (ok) {
            EXPECT_EQ(bulb.watts, 40);
        }
    }
    Bulb bulb;
    std::vector<ContentProblem> problems;
    FieldReader(problems).ReadRecord(
        json::parse(R"({"watts": 5, "lamp": "full", "socket_name": "B22"})"), bulb);
    EXPECT_EQ(bulb.lamp, Lamp::Bright);
    EXPECT_EQ(bulb.socketName, "B22");
    EXPECT_EQ(*engine::EnumInfoOf<Lamp>().NameOf(static_cast<int>(Lamp::Bright)), "bright")
        << "the first name is the one written";
}

TEST(FieldReaderTest, OldColourSpellingOfATrackKindStillReads) {
    for (const char* kind : {"color", "colour"}) {
        std::vector<ContentProblem> problems;
        engine::Timeline t;
        // The kind is spliced into the JSON text, so both rounds differ in that one word.
        const json j = json::parse(std::string(R"({"tracks": [{"target": "", "kind": ")") + kind +
                                   R"(", "keys": [{"time": 0, "value": "#FF0000"}]}]})");
        ASSERT_TRUE(engine::Timeline::Parse(j, "a.json", t, problems)) << Lines(problems);
        EXPECT_EQ(t.tracks[0].kind, engine::TrackKind::Color);
        // FF0000 gives red 1, green 0 and blue 0; with no alpha digits the colour is opaque.
        EXPECT_EQ(t.tracks[0].keys[0].color, engine::Color(1, 0, 0, 1));
    }
}

TEST(FieldReaderTest, AServiceReadsItsOwnSectionOfTheServicesFile) {
    engine::ServicesConfig config;
    std::string error;
    // Parsing succeeds although the "bad" section misspells a field: a section's fields are
    // checked only when a service reads it into its own record.
    ASSERT_TRUE(engine::ServicesConfig::Parse(R"({"lamps": {"watts": 60}, "bad": {"wats": 1}})", "",
                                              config, error))
        << error;
    Bulb bulb;
    EXPECT_TRUE(config.ReadSection("lamps", bulb, error)) << error;
    EXPECT_EQ(bulb.watts, 60);
    EXPECT_TRUE(config.ReadSection("none", bulb, error)) << "an absent section is not an error";
    EXPECT_FALSE(config.ReadSection("bad", bulb, error));
    // The one misspelling gives two problems, since "wats" is unknown and the required "watts" is
    // then absent. Both paths start with the section name.
    EXPECT_NE(error.find("field 'bad.wats': unknown field of Bulb"), std::string::npos) << error;
    EXPECT_NE(error.find("field 'bad.watts': missing"), std::string::npos) << error;
}

}  // namespace
}  // namespace field_reader_test
