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

// Every run is bounded: a program that hangs fails its case after a minute instead of holding
// the test command.
Output RunTinttown(const std::string& args) {
    e2e::TempDir errDir;
    const fs::path errFile = errDir.path / "stderr";
    e2e::RunResult r = e2e::Tinttown(args, errFile, /*deadlineSeconds=*/60);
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

// What each command says, and where: results on stdout, reasons on stderr.
TEST(CommandLineRuns, CommandsSayWhatTheyDidAndWhatIsWrong) {
    e2e::TempDir dir;
    const std::string d = " --data-dir " + dir.path.string();
    fs::create_directories(dir.path / "broken/Scenes");
    std::ofstream(dir.path / "broken/Scenes/Main.json") << "{\"objects\": [";
    struct Case {
        std::string args;
        int exitCode;
        std::string out;  // stdout starts with this ("" for nothing)
        std::string err;  // stderr has this line ("" for nothing)
    };
    const Case cases[] = {
        {"prefs get CURRENT_LEVEL" + d, 1, "", "prefs: no key \"CURRENT_LEVEL\" (no store in "},
        {"prefs set K int 3" + d, 0, "", ""},
        {"prefs get NOPE" + d, 1, "", "prefs: no key \"NOPE\""},
        {"prefs set K text three" + d, 2, "", "prefs: \"K\" holds an int (\"3\"); set --force K text VALUE"},
        {"prefs set --force K text three" + d, 0, "", ""},
        {"prefs get K" + d, 0, "three\n", ""},
        {"validate", 0, "validate: ", ""},
        {"validate --resources " + (dir.path / "broken").string(), 1, "",
         "Scenes/Main.json: malformed JSON at line 1"},
        {"--headless --seconds 1 --stats" + d, 0, "stats: 60 frames, 1.00 s of game time in ", ""},
        {"--headless --city --spot 99" + d, 2, "", "tinttown: --spot 99: the street has "},
    };
    for (const Case& c : cases) {
        Output r = RunTinttown(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.err;
        if (c.out.empty())
            EXPECT_EQ(r.out, "") << c.args;
        else
            EXPECT_EQ(r.out.rfind(c.out, 0), 0u) << c.args << ": " << r.out;
        if (c.err.empty())
            EXPECT_EQ(r.err.find("prefs:"), std::string::npos) << c.args << ": " << r.err;
        else
            EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << ": " << r.err;
    }
    // validate on success names what it read.
    Output ok = RunTinttown("validate");
    EXPECT_NE(ok.out.find(" scenes, "), std::string::npos) << ok.out;
    EXPECT_NE(ok.out.find(" templates, "), std::string::npos) << ok.out;
}

// The window: --seconds 0 quits after its first frame, and an --inspect name that is not in the
// scene is said. `timeout` bounds each run, so a window that never quits fails instead of hanging.
TEST(CommandLineRuns, TheWindowQuitsAtZeroSecondsAndNamesAnUnknownInspectTarget) {
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
    e2e::TempDir dir;
    const std::string d = " --data-dir " + dir.path.string();
    Output quit = RunTinttown("--seconds 0" + d);
    EXPECT_EQ(quit.exitCode, 0) << quit.err;
    Output unknown = RunTinttown("--seconds 0 --inspect NoSuchThing" + d);
    EXPECT_EQ(unknown.exitCode, 0) << unknown.err;
    EXPECT_NE(unknown.err.find("--inspect: the scene Scenes/Main has no object named \"NoSuchThing\""),
              std::string::npos)
        << unknown.err;
    Output known = RunTinttown("--seconds 0 --inspect LevelFlow" + d);
    EXPECT_EQ(known.err.find("--inspect:"), std::string::npos) << known.err;
}
