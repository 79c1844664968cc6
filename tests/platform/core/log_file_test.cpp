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

}  // namespace
