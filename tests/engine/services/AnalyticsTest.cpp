/*
 * Checks that analytics events are kept in memory and appended to a file as one JSON object per
 * line, also when the file cannot take them. The tests log events, then read memory through Events
 * and Count, and the file through Lines. The two can differ: an event with valid names is accepted
 * and returns true even if its line was not written. The file-size limit, signal handler, folder
 * lock and root path belong to the whole process, so the tests that change them put them back.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/LogCapture.h"
#include "engine/services/Analytics.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/Paths.h"
#include "support/ScratchFolder.h"

namespace engine {
namespace {

using testing_support::ScratchFolder;

// A torn or empty line makes parse throw and fails the test, which is how callers learn that each
// line is whole.
std::vector<nlohmann::json> Lines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(AnalyticsTest, EventsAreKeptInMemoryAndAppendedAsJsonLines) {
    ScratchFolder folder;
    Analytics analytics;
    analytics.Configure(folder.Path() / "data" / "analytics.jsonl");
    // The explicit types choose which kind of value is stored; std::get below must name the same
    // one.
    ASSERT_TRUE(analytics.LogEvent(
        "level_completion",
        {{"level_number", std::int64_t{3}}, {"time_taken", 12.5}, {"room", std::string("hall")}}));
    ASSERT_TRUE(analytics.LogPurchase("coins_100", "Pile of gold", 0.99));
    ASSERT_TRUE(analytics.LogEvent("finish_game"));

    const auto events = analytics.Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "level_completion");
    ASSERT_EQ(events[0].parameters.size(), 3u);
    EXPECT_EQ(std::get<std::int64_t>(events[0].parameters[0].value), 3);
    EXPECT_EQ(std::get<double>(events[0].parameters[1].value), 12.5);
    EXPECT_EQ(events[1].name, Analytics::kEventPurchase);
    EXPECT_EQ(events[1].parameters[0].name, Analytics::kParameterItemId);
    EXPECT_EQ(events[1].parameters[1].name, Analytics::kParameterItemName);
    EXPECT_EQ(events[1].parameters[2].name, Analytics::kParameterValue);
    EXPECT_EQ(analytics.Count("finish_game"), 1);

    const auto lines = Lines(folder.Read("data/analytics.jsonl"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "level_completion");
    EXPECT_EQ(lines[0]["params"]["level_number"], 3);
    EXPECT_EQ(lines[0]["params"]["time_taken"], 12.5);
    EXPECT_EQ(lines[0]["params"]["room"], "hall");
    EXPECT_EQ(lines[1]["params"]["item_name"], "Pile of gold");
    EXPECT_EQ(lines[2]["params"], nlohmann::json::object());
    EXPECT_TRUE(lines[2]["time_ms"].is_number_integer());

    analytics.Clear();
    EXPECT_TRUE(analytics.Events().empty());
    EXPECT_EQ(Lines(folder.Read("data/analytics.jsonl")).size(), 3u) << "the file is kept";
}

// A run killed (or a disk filled) in the middle of a line leaves a fragment at the end; the next
// run cuts it off before it appends, so every line stays one whole event.
TEST(AnalyticsTest, ATornLastLineIsDroppedBeforeTheNextEvent) {
    ScratchFolder folder;
    const std::string whole = R"({"time_ms":1,"event":"start","params":{}})";
    // The fragment has no newline, so a plain append would join the new event to it and Lines
    // would throw.
    folder.Write("analytics.jsonl", whole + "\n" + R"({"time_ms":2,"event":"fini)");
    Analytics analytics;
    analytics.Configure(folder.Path() / "analytics.jsonl");
    ASSERT_TRUE(analytics.LogEvent("finish_game"));
    const auto lines = Lines(folder.Read("analytics.jsonl"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "start");
    EXPECT_EQ(lines[1]["event"], "finish_game");
}

// The disk fills up half-way through a line (here the file-size limit): the half line is taken
// back, and the next event that fits is a whole line after the earlier ones.
TEST(AnalyticsTest, ALineThatDoesNotFitIsNotLeftHalfWritten) {
    ScratchFolder folder;
    Analytics analytics;
    const auto path = folder.Path() / "analytics.jsonl";
    analytics.Configure(path);
    ASSERT_TRUE(analytics.LogEvent("start"));
    const std::string before = folder.Read("analytics.jsonl");

    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default; when ignored, the
    // write fails with an error instead. So it is ignored before the limit drops and until the
    // limit is back.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = old;
    // Only the soft limit is lowered, so it can be raised again. Twenty more bytes fit, but the
    // 100 letters of the room alone need more, so the line breaks off part way.
    tight.rlim_cur = static_cast<rlim_t>(before.size() + 20);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    LogCapture log;
    // EXPECT, not ASSERT: a failure must not leave the test before the limit and the handler are
    // restored.
    EXPECT_TRUE(analytics.LogEvent("level_completion", {{"room", std::string(100, 'r')}}));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(folder.Read("analytics.jsonl"), before) << "no half line";
    EXPECT_TRUE(log.Contains("Analytics file not written"));

    ASSERT_TRUE(analytics.LogEvent("finish_game"));
    const auto lines = Lines(folder.Read("analytics.jsonl"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["event"], "finish_game");
}

// A second game process that was refused the data folder appends nothing to its events file.
TEST(AnalyticsTest, ASecondProcessOnTheFolderWritesNoEvents) {
    ScratchFolder folder;
    Paths::SetRoot(folder.Path());
    // A second lock object in this same process plays the other one. AcquireForProcess is given no
    // folder, so the root is set before it.
    DataFolderLock otherProcess(folder.Path());
    std::string message;
    ASSERT_EQ(otherProcess.Acquire(message), DataFolderLock::Status::Held);
    ASSERT_EQ(DataFolderLock::AcquireForProcess(message), DataFolderLock::Status::InUse);
    Analytics analytics;
    analytics.Configure(folder.Path() / "data" / "analytics.jsonl");
    LogCapture log;
    EXPECT_TRUE(analytics.LogEvent("start"));
    EXPECT_TRUE(analytics.LogEvent("finish_game"));
    EXPECT_EQ(analytics.Count("start"), 1) << "still counted in memory";
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "data" / "analytics.jsonl"));
    EXPECT_EQ(log.Count("Analytics file not written"), 1) << "said once";
    DataFolderLock::ReleaseForProcess();
    Paths::SetRoot({});
}

TEST(AnalyticsTest, BadNamesAreRefusedWithAnError) {
    Analytics analytics;
    LogCapture log;
    EXPECT_FALSE(analytics.LogEvent(""));
    EXPECT_FALSE(analytics.LogEvent("9lives"));
    EXPECT_FALSE(analytics.LogEvent("has space"));
    EXPECT_FALSE(analytics.LogEvent(std::string(41, 'a')));
    // One bad parameter name refuses the whole event, even though the event's own name is fine.
    EXPECT_FALSE(analytics.LogEvent("ok_name", {{"bad-param", std::string("x")}}));
    EXPECT_TRUE(analytics.LogEvent(std::string(40, 'a')));
    // One error for each of the five refusals. The event kept is the 40-letter name, the longest
    // taken, as 41 was refused.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 5);
    EXPECT_EQ(analytics.Events().size(), 1u);
}

TEST(AnalyticsTest, TextIsEscapedAndNonFiniteNumbersWrittenAsNull) {
    ScratchFolder folder;
    Analytics analytics;
    analytics.Configure(folder.Path() / "a.jsonl");
    analytics.LogEvent("odd", {{"text", std::string("line\n\"quoted\"\xff")},
                               {"nan", std::numeric_limits<double>::quiet_NaN()}});
    const auto lines = Lines(folder.Read("a.jsonl"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0]["params"]["nan"].is_null());
    // Four letters, the newline and the quoted word's 8 characters make 13. What becomes of the
    // last byte is left open, but parse rejects invalid UTF-8, so it was not written raw.
    EXPECT_EQ(lines[0]["params"]["text"].get<std::string>().substr(0, 13), "line\n\"quoted\"");
}

}  // namespace
}  // namespace engine
