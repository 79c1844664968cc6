/*
 * Sends events through AnalyticsKit and checks what it keeps, both in a file and in memory. The
 * file tests open a kit on a temporary directory and mostly read analytics.jsonl back through
 * Lines and Parse, so they judge the text on disk apart from the kit's own record. The memory
 * tests look at Events(), which a kit with a file fills as well. Kits and directories are local to
 * a test, so no test relies on another having run.
 */
#include "platform/services/analytics_kit.h"

#include <gtest/gtest.h>

#include <ctime>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "platform/core/log.h"
#include "tests/platform/services/store_test_support.h"

namespace {

using engine::AnalyticsKit;
using engine::LogCapture;
using services_test::ReadFileBytes;
using services_test::TempDir;
using services_test::WriteFileBytes;
using Params = std::vector<std::pair<std::string, std::string>>;

// A last piece without a newline still counts as a line, while a final newline adds no empty one:
// "a\nb" and "a\nb\n" both give two lines. The torn-line test relies on this to see the fragment.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::istringstream in(ReadFileBytes(file));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Parses the line as JSON; a line that is not JSON fails the test.
nlohmann::json Parse(const std::string& line) {
    // The false turns off exceptions, so bad text comes back as a discarded value and the failure
    // can show the line itself.
    auto json = nlohmann::json::parse(line, nullptr, false);
    EXPECT_FALSE(json.is_discarded()) << line;
    return json;
}

// Reads the stamp as UTC through timegm; mktime would apply the local time zone and shift the
// result against std::time.
std::time_t ParseUtc(const std::string& stamp) {
    std::tm tm{};
    strptime(stamp.c_str(), "%Y-%m-%dT%H:%M:%SZ", &tm);
    return timegm(&tm);
}

TEST(AnalyticsKitFile, EachEventIsOneJsonLineWithTimeAndParameters) {
    TempDir dir;
    // Taken before and after the events as bounds for their stamps. Stamps hold whole seconds, so
    // the bounds are inclusive: all five events may fall in the same second as both readings.
    const std::time_t before = std::time(nullptr);
    auto kit = AnalyticsKit::OpenFile(dir.path() / "new_dir");  // the data dir is created
    kit->LevelStarted(3);
    kit->LevelComplete(3);
    kit->CustomEvent("customization_bought", {{"customization", "Red"}});
    kit->CustomEvent("house_upgraded",
                     {{"houseName", "House_2"}, {"note", "second \"wing\"\nand\ttab \\ end"}});
    kit->CustomEvent("no_params", {});
    const std::time_t after = std::time(nullptr);

    const auto lines = Lines(dir.path() / "new_dir" / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 5u);  // the newline inside a parameter did not split a line
    const std::regex stampPattern(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}Z)");
    std::vector<nlohmann::json> events;
    for (const auto& line : lines) {
        auto json = Parse(line);
        ASSERT_TRUE(json.contains("time")) << line;
        // The conversion throws if the value is not a string, which GoogleTest reports as a
        // failure of the test.
        const std::string stamp = json["time"];
        EXPECT_TRUE(std::regex_match(stamp, stampPattern)) << stamp;
        EXPECT_GE(ParseUtc(stamp), before);
        EXPECT_LE(ParseUtc(stamp), after);
        EXPECT_FALSE(json.contains("score")) << line;
        events.push_back(json);
    }
    // Checked on the raw text because nlohmann::json sorts object keys by default, so the parsed
    // event cannot show the order in which they were written.
    EXPECT_EQ(lines[0].substr(0, 8), "{\"time\":");  // time first, as in the example line
    EXPECT_EQ(events[0]["event"], "level_start");
    EXPECT_EQ(events[0]["level"], 3);
    EXPECT_EQ(events[1]["event"], "level_complete");
    EXPECT_EQ(events[1]["level"], 3);
    EXPECT_EQ(events[2]["event"], "customization_bought");
    // The doubled braces matter: a list of pairs that start with a string becomes a JSON object,
    // here {"customization":"Red"}.
    EXPECT_EQ(events[2]["params"], (nlohmann::json{{"customization", "Red"}}));
    EXPECT_FALSE(events[2].contains("level"));
    EXPECT_EQ(events[3]["params"]["houseName"], "House_2");
    EXPECT_EQ(events[3]["params"]["note"], "second \"wing\"\nand\ttab \\ end");
    EXPECT_NE(lines[3].find(R"(second \"wing\"\nand\ttab \\ end)"), std::string::npos) << lines[3];
    // Without parameters the object is still written, as {}; a missing key would read as null here
    // and fail.
    EXPECT_EQ(events[4]["params"], nlohmann::json::object());

    // The same events are readable in memory, also in file mode.
    const auto& sent = kit->Events();
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0].name, "level_start");
    EXPECT_EQ(sent[0].level, 3);
    EXPECT_EQ(sent[3].params,
              (Params{{"houseName", "House_2"}, {"note", "second \"wing\"\nand\ttab \\ end"}}));
    // In memory a custom event has level 0, whereas its line in the file has no level key at all.
    EXPECT_EQ(sent[3].level, 0);
}

TEST(AnalyticsKitFile, LaterSessionsAppendAndATornLastLineIsClosed) {
    TempDir dir;
    // Each temporary kit goes away at the end of its statement, so these are two separate sessions
    // on one file.
    AnalyticsKit::OpenFile(dir.path())->LevelStarted(1);
    AnalyticsKit::OpenFile(dir.path())->LevelComplete(1);
    // A crash in the middle of writing an event leaves a torn last line.
    const auto file = dir.path() / "analytics.jsonl";
    WriteFileBytes(file, ReadFileBytes(file) + "{\"time\":\"2026-12");
    AnalyticsKit::OpenFile(dir.path())->LevelStarted(2);

    const auto lines = Lines(file);
    // Two whole events, the fragment and the new event make four. Appending straight after the
    // fragment would give three lines and spoil the new event too.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(Parse(lines[0])["event"], "level_start");
    EXPECT_EQ(Parse(lines[1])["event"], "level_complete");
    EXPECT_EQ(lines[2], "{\"time\":\"2026-12");
    EXPECT_EQ(Parse(lines[3])["level"], 2);
}

TEST(AnalyticsKitFile, InvalidUtf8IsReplacedNotThrown) {
    TempDir dir;
    auto kit = AnalyticsKit::OpenFile(dir.path());
    // The bytes ff and fe occur in no valid UTF-8, and nlohmann::json throws on such text by
    // default when writing it out.
    kit->CustomEvent("customization_bought", {{"customization", "bad \xff\xfe bytes"}});
    const auto lines = Lines(dir.path() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    const std::string value = Parse(lines[0])["params"]["customization"];
    // Only the part before the bad bytes is compared, which leaves the form of the replacement
    // open.
    EXPECT_EQ(value.substr(0, 4), "bad ");
    EXPECT_EQ(kit->Events()[0].params[0].second, "bad \xff\xfe bytes");  // memory keeps what was sent
}

TEST(AnalyticsKitMemory, RecordsEventsWithoutAFile) {
    auto kit = AnalyticsKit::InMemory();
    EXPECT_TRUE(kit->FilePath().empty());
    kit->LevelStarted(7);
    kit->CustomEvent("house_upgraded", {{"houseName", "House_1_Low"}});
    ASSERT_EQ(kit->Events().size(), 2u);
    EXPECT_EQ(kit->Events()[0].name, "level_start");
    EXPECT_EQ(kit->Events()[0].level, 7);
    EXPECT_TRUE(kit->Events()[0].params.empty());
    EXPECT_EQ(kit->Events()[1].name, "house_upgraded");
    EXPECT_EQ(kit->Events()[1].params, (Params{{"houseName", "House_1_Low"}}));

    LogCapture log;
    // An event with an empty name is refused: one error is logged and the count stays at two.
    kit->CustomEvent("", {{"a", "b"}});
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(kit->Events().size(), 2u);
}

TEST(AnalyticsKitMemory, CurrentIsClearedWhenTheKitGoes) {
    auto kit = AnalyticsKit::InMemory();
    AnalyticsKit::SetCurrent(kit.get());
    EXPECT_EQ(AnalyticsKit::Current(), kit.get());
    // SetCurrent was given a plain pointer, so Current() would dangle if the kit's end did not
    // clear it.
    kit.reset();
    EXPECT_EQ(AnalyticsKit::Current(), nullptr);
}

TEST(AnalyticsKitFile, UnopenableFileFallsBackToMemoryWithAnError) {
    TempDir dir;
    // Opening a directory for writing fails even for root, whom permission bits would not stop.
    std::filesystem::create_directories(dir.path() / "analytics.jsonl");  // a directory where the file goes
    LogCapture log;
    auto kit = AnalyticsKit::OpenFile(dir.path());
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(kit->FilePath().empty());
    kit->LevelStarted(1);
    EXPECT_EQ(kit->Events().size(), 1u);
}

}  // namespace
