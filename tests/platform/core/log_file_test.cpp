// The log file is whatever regular file the data dir holds under its name; anything else there
// (a directory, a pipe with no reader) is refused at once and the game logs to stderr only.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/log.h"

namespace fs = std::filesystem;

namespace {

struct Scratch {
    Scratch() {
        char tmpl[] = "/tmp/tinttown-log-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    ~Scratch() {
        engine::Log::SetFile({});
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

TEST(LogFile, ARegularFileGetsTheLinesAndAnythingElseIsRefusedWithoutWaiting) {
    Scratch s;
    const fs::path file = s.dir / "tinttown.log";
    engine::Log::SetFile(file);
    engine::Log::Info("written to the file");
    std::ifstream in(file);
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(in), {}).find("[info] written to the file"),
              std::string::npos);

    const fs::path folder = s.dir / "folder.log";
    fs::create_directory(folder);
    engine::Log::SetFile(folder);
    engine::Log::Error("goes to stderr only");
    EXPECT_TRUE(fs::is_directory(folder)) << "left as it is";
    EXPECT_TRUE(fs::is_empty(folder));

    // A pipe with no reader would block an ordinary open for good; this one returns.
    const fs::path pipe = s.dir / "pipe.log";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    engine::Log::SetFile(pipe);
    engine::Log::Info("goes to stderr only too");
    EXPECT_TRUE(fs::is_fifo(pipe));
}

std::string Read(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The log never grows past its cap: the full file moves to tinttown.log.1 (the one before that
// goes) and a new one starts, while the game runs and when it starts again.
TEST(LogFile, AFullLogMovesAsideAndANewOneStarts) {
    Scratch s;
    const fs::path file = s.dir / "tinttown.log", old = s.dir / "tinttown.log.1";
    engine::Log::SetFileCap(1000);
    engine::LogCapture quiet;
    engine::Log::SetFile(file);
    for (int i = 0; i < 100; ++i) engine::Log::Info("line " + std::to_string(i) + " of a long run's log");
    EXPECT_LE(fs::file_size(file), 1000u);
    ASSERT_TRUE(fs::exists(old));
    EXPECT_LE(fs::file_size(old), 1000u);
    const std::string now = Read(file), before = Read(old);
    EXPECT_NE(now.find("line 99 of"), std::string::npos) << "the newest line is in the log";
    EXPECT_EQ(now.find("line 0 of"), std::string::npos);
    EXPECT_EQ(before.find("line 0 of"), std::string::npos) << "only one older file is kept";
    // The line just before the newest file began ends the older one: nothing in between is lost.
    const auto first = now.substr(0, now.find('\n'));
    const int firstNumber = std::stoi(first.substr(first.find("line ") + 5));
    EXPECT_NE(before.find("line " + std::to_string(firstNumber - 1) + " of"), std::string::npos);

    // A start with a full log moves it aside first.
    engine::Log::SetFile({});
    std::ofstream(file, std::ios::app) << std::string(1200, 'x') << "\n";
    engine::Log::SetFile(file);
    engine::Log::Info("a new start");
    EXPECT_EQ(Read(file), "[info] a new start\n");
    EXPECT_EQ(fs::file_size(old), 1201u + now.size());
    engine::Log::SetFileCap(engine::Log::kDefaultFileCap);
}

}  // namespace
