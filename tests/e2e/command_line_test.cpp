// The command line as a user meets it: usage errors, --version, --help and the messages of the
// prefs, validate, --inspect and --spot commands, from the real program's stdout and stderr.
#include <fstream>
#include <sstream>

#include "app/version.h"
#include "tests/e2e/e2e_support.h"

namespace {
struct Output {
    int exitCode = -1;
    std::string out, err;
};

Output RunTinttown(const std::string& args) {
    e2e::TempDir errDir;
    const fs::path errFile = errDir.path / "stderr";
    e2e::RunResult r = e2e::Tinttown(args, errFile);
    std::ifstream in(errFile);
    return {r.exitCode, r.out, std::string(std::istreambuf_iterator<char>(in), {})};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}
}  // namespace

TEST(CommandLineRuns, AUsageErrorIsItsReasonAndAPointerToHelp) {
    struct Case {
        const char* args;
        const char* reason;
    };
    const Case cases[] = {
        {"--bogus", "tinttown: unknown option --bogus"},
        {"--headless --seconds abc", "tinttown: --seconds needs a number of seconds of at least 0"},
        {"stray", "tinttown: unexpected argument stray"},
        {"prefs", "tinttown: prefs needs list, get, set or delete"},
    };
    for (const Case& c : cases) {
        Output r = RunTinttown(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        const std::vector<std::string> lines = Lines(r.err);
        ASSERT_EQ(lines.size(), 2u) << c.args << ":\n" << r.err;
        EXPECT_EQ(lines[0], c.reason);
        EXPECT_EQ(lines[1], "Try 'tinttown --help' for the modes and options.");
    }
}

TEST(CommandLineRuns, VersionAndHelp) {
    Output v = RunTinttown("--version");
    EXPECT_EQ(v.exitCode, 0);
    EXPECT_EQ(v.out, std::string("tinttown ") + tinttown_app::kGameVersion + "\n");
    EXPECT_EQ(v.err, "");

    Output h = RunTinttown("--help");
    EXPECT_EQ(h.exitCode, 0);
    EXPECT_EQ(h.out.rfind(std::string("tinttown ") + tinttown_app::kGameVersion + ": ", 0), 0u) << h.out;
    EXPECT_NE(h.out.find("Exit codes:"), std::string::npos);
    EXPECT_EQ(h.err, "");
}
