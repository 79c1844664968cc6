// Arguments that name something the program cannot use: each run ends at once with its exit code
// (1 for a scene or recording that cannot be used, 2 for a usage error) and a line naming it.
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "tests/e2e/e2e_support.h"

namespace {
std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

TEST(BadArguments, EachEndsTheRunWithItsExitCodeAndALineNamingIt) {
    e2e::TempDir dir;
    const fs::path file = dir.path / "notes.txt";
    std::ofstream(file) << "not a directory\n";
    const fs::path fifo = dir.path / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string data = " --data-dir " + (dir.path / "data").string();
    struct Case {
        std::string args;
        int exitCode;
        std::string says;     // a fragment of what it writes to stderr
        std::string saysNot;  // and what it must not write
    };
    const Case cases[] = {
        // A material is no scene: its error, then no claim that it loaded.
        {"--headless --seconds 0.1 --scene Materials/Brick" + data, 1,
         "Cannot load the scene Materials/Brick", "Scene Materials/Brick loaded"},
        {"--headless --replay /dev/zero" + data, 1, "cannot replay /dev/zero: not a regular file", ""},
        {"--headless --replay " + fifo.string() + data, 1,
         "cannot replay " + fifo.string() + ": not a regular file", ""},
        {"--headless --seconds 0.1 --data-dir " + file.string(), 2,
         "--data-dir " + file.string() + ": the data dir is a file, not a directory", "lock"},
        {"--headless --seconds 0.1 --data-dir " + fifo.string(), 2,
         "--data-dir " + fifo.string() + ": the data dir is a FIFO, not a directory", "lock"},
        {"--headless --seconds 0.1 --data-dir /dev/null", 2,
         "--data-dir /dev/null: the data dir is a device, not a directory", "lock"},
        {"prefs list --data-dir /dev/null", 2, "--data-dir /dev/null: the data dir is a device", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const fs::path err = dir.path / "err.txt";
        const e2e::RunResult run = e2e::Tinttown(c.args, err, 60);
        const std::string said = ReadText(err);
        EXPECT_EQ(run.exitCode, c.exitCode) << said;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        if (!c.saysNot.empty()) {
            EXPECT_EQ(said.find(c.saysNot), std::string::npos) << said;
        }
    }
}
