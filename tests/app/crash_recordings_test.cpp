// Crash recordings: named by the time they were written, the newest few kept.
#include "app/crash_recordings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>

namespace fs = std::filesystem;
using namespace tinttown_app;

// Plays nine crashes through KeepCrashRecording in one temporary directory, then compares what
// CrashRecordings lists with the names returned along the way.
TEST(CrashRecordings, EachLeftRecordingIsKeptByItsTimeAndOnlyTheNewestFiveStay) {
    char tmpl[] = "/tmp/tinttown-crashes-XXXXXX";
    const fs::path dir = mkdtemp(tmpl);
    const fs::path left = dir / "tinttown.replay";
    EXPECT_EQ(KeepCrashRecording(left), std::nullopt) << "nothing to keep";
    // Seven crashes an hour apart, then two within the same second.
    const auto base = fs::file_time_type::clock::now() - std::chrono::hours(10);
    std::vector<fs::path> kept;
    for (int i = 0; i < 9; ++i) {
        std::ofstream(left) << "run " << i << "\n";
        // The kept name follows the write time, so the test sets it by hand; nine files written in
        // a row would otherwise share a second or two. Runs 7 and 8 both get base + 7 h, which
        // forces the name clash.
        fs::last_write_time(left, base + std::chrono::hours(std::min(i, 7)));
        auto name = KeepCrashRecording(left);
        ASSERT_TRUE(name) << i;
        EXPECT_FALSE(fs::exists(left));
        EXPECT_EQ(name->filename().string().rfind("crash-", 0), 0u);
        kept.push_back(*name);
    }
    EXPECT_EQ(kept[8].filename().string(), kept[7].stem().string() + "-2.replay") << "same second, own name";
    const std::vector<fs::path> now = CrashRecordings(dir);
    // Nine kept less the four oldest leaves kept[4] to kept[8], so the "-2" name must sort after
    // its twin.
    EXPECT_EQ(now, std::vector<fs::path>(kept.begin() + 4, kept.end())) << "the newest five, oldest first";
    std::ifstream newest(now.back());
    std::string line;
    std::getline(newest, line);
    EXPECT_EQ(line, "run 8");
    fs::remove_all(dir);
}
