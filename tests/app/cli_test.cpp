// The command line: every mode parses, and wrong arguments give one clear reason.
#include "app/cli.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

using namespace tinttown_app;

TEST(CommandLine, ModesAndOptions) {
    auto r = Parse(
        {"--headless", "--autoplay", "--levels", "2", "--data-dir", "/tmp/d", "--seed", "7", "--dt", "0.02"});
    // ASSERT ends the test here on a refusal, before the empty options are dereferenced below, and
    // prints the parser's reason.
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->mode, Mode::Headless);
    EXPECT_TRUE(r.options->autoplay);
    EXPECT_EQ(r.options->levels, 2);
    EXPECT_EQ(r.options->dataDir, "/tmp/d");
    EXPECT_EQ(r.options->seed, 7u);
    EXPECT_DOUBLE_EQ(r.options->dt, 0.02);

    auto w = Parse({});
    ASSERT_TRUE(w.options);
    EXPECT_EQ(w.options->mode, Mode::Window);

    // Options may stand before or after the prefs subcommand's words.
    auto p = Parse({"--data-dir", "D", "prefs", "set", "KEY", "int", "-5", "--data-dir", "E"});
    ASSERT_TRUE(p.options) << p.error;
    EXPECT_EQ(p.options->mode, Mode::Prefs);
    // The words after prefs keep their order with both --data-dir pairs taken out, and -5 stays a
    // value although it starts with a dash.
    EXPECT_EQ(p.options->words, (std::vector<std::string>{"set", "KEY", "int", "-5"}));
    // When an option is repeated the last one wins, so E replaces D.
    EXPECT_EQ(p.options->dataDir, "E");

    auto v = Parse({"validate", "--resources", "R"});
    ASSERT_TRUE(v.options);
    EXPECT_EQ(v.options->mode, Mode::Validate);
    EXPECT_EQ(v.options->resources, "R");

    auto s = Parse({"--screenshot", "a.png", "--at", "2"});
    ASSERT_TRUE(s.options) << s.error;
    EXPECT_EQ(s.options->screenshot, "a.png");
    EXPECT_DOUBLE_EQ(s.options->screenshotAt, 2);

    auto z = Parse({"--size", "1600x900", "--city"});
    ASSERT_TRUE(z.options) << z.error;
    EXPECT_EQ(z.options->windowWidth, 1600);
    EXPECT_EQ(z.options->windowHeight, 900);

    // A spot between two lots: the street stands there, the lot before it names the spot.
    auto between = Parse({"--spot", "4.5"});
    ASSERT_TRUE(between.options) << between.error;
    EXPECT_TRUE(between.options->city);
    // One argument fills two fields: 4.5 gives the whole spot 4 and keeps the exact position in
    // spotAt. It also turns the city on without --city.
    EXPECT_EQ(between.options->spot, 4);
    EXPECT_DOUBLE_EQ(between.options->spotAt, 4.5);
}

TEST(CommandLine, WrongArgumentsGiveOneLineReasons) {
    // The reason is a fragment to be found in the message, not the whole text, so a row need not
    // repeat the full wording.
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // Rows sit close to the rule they test. 1e-300 is above zero and so reaches the microsecond
    // floor; 86400 s in steps of 0.001 s makes 86,400,000 frames, over the limit of 5,184,000; the
    // --at row shows that the limit also covers the wait for a screenshot. For --size, 100 falls
    // under the 200 minimum and 99999 over the 8192 maximum, while a missing or negative side
    // counts as a malformed size.
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--headless", "--seconds"}, "--seconds needs a number"},
        {{"--headless", "--seconds", "abc"}, "--seconds needs a number"},
        {{"--headless", "--seconds", "-1"}, "--seconds needs a number"},
        {{"--headless", "--dt", "0"}, "--dt needs a step"},
        {{"--headless", "--dt", "1e-300"}, "--dt needs a step of at least a microsecond"},
        {{"--headless", "--seconds", "1e308"}, "would run more than 5184000 frames"},
        {{"--headless", "--dt", "0.001", "--seconds", "86400"}, "would run more than 5184000 frames"},
        {{"--screenshot", "x.png", "--at", "1e12"}, "would run more than 5184000 frames"},
        {{"--headless", "--autoplay", "--levels", "0"}, "--levels needs a whole number"},
        {{"--headless", "--levels", "2"}, "--levels goes with --autoplay"},
        {{"--screenshot", "x.png"}, "--screenshot FILE and --at S go together"},
        {{"--headless", "--screenshot", "x.png", "--at", "1"}, "--screenshot needs the window"},
        {{"--size", "540"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "x960"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "540x-960"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "100x960"}, "each from 200 to 8192 points"},
        {{"--size", "540x99999"}, "each from 200 to 8192 points"},
        {{"--headless", "--size", "540x960"}, "--size is for the window"},
        {{"--headless", "--inspect", "LevelFlow"}, "--inspect needs the window"},
        {{"--inspect"}, "--inspect needs a value"},
        {{"prefs"}, "prefs needs list"},
        {{"stray"}, "unexpected argument stray"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--spot", "-1"}, "--spot needs a spot number from 0"},
        {{"--spot", "nan"}, "--spot needs a spot number from 0"},
    };
    for (const Case& c : cases) {
        auto r = Parse(c.args);
        // EXPECT lets the remaining rows run after a failure, and the streamed reason tells which
        // row it was.
        EXPECT_FALSE(r.options) << c.reason;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

TEST(CommandLine, RecordReplayAndSimulateArguments) {
    auto s = Parse({"simulate", "--levels", "5", "--profile", "night", "--seed", "3", "--csv", "out.csv"});
    ASSERT_TRUE(s.options) << s.error;
    EXPECT_EQ(s.options->mode, Mode::Simulate);
    EXPECT_EQ(s.options->levels, 5);
    EXPECT_EQ(s.options->profile, "night");
    EXPECT_EQ(s.options->csv, "out.csv");
    // --unfinished is accepted here because --replay stands beside it; a row below gives it alone
    // and expects a refusal.
    auto r = Parse({"--headless", "--replay", "run.rec", "--unfinished"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->replay, "run.rec");
    EXPECT_TRUE(r.options->unfinished);

    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // Most rows add one unfit option to a line that would otherwise parse, so the expected reason
    // can come only from that option. simulate has its own short list of options and refuses even
    // ones that other modes take, such as --data-dir and --autoplay.
    const Case cases[] = {
        {{"simulate"}, "simulate needs --levels N"},
        {{"simulate", "--levels", "2", "--profile", "miser"}, "simulate: no profile miser"},
        {{"simulate", "--levels", "2", "--data-dir", "D"}, "simulate takes only --levels, --profile"},
        {{"simulate", "--levels", "2", "--autoplay"}, "simulate takes only"},
        {{"simulate", "--headless", "--levels", "2"}, "--headless cannot be combined with simulate"},
        {{"simulate", "--levels", "2", "--csv"}, "--csv needs a value"},
        {{"--headless", "--profile", "passer"}, "--profile and --csv go with simulate"},
        {{"--headless", "--replay", "r", "--autoplay"}, "--replay plays the recorded run"},
        {{"--headless", "--replay", "r", "--seed", "3"}, "--replay plays the recorded run"},
        {{"--headless", "--unfinished"}, "--unfinished goes with --replay"},
        {{"validate", "--record", "r"}, "--record and --replay are for playing modes"},
    };
    for (const Case& c : cases) {
        auto p = Parse(c.args);
        EXPECT_FALSE(p.options) << c.reason;
        EXPECT_NE(p.error.find(c.reason), std::string::npos) << p.error;
    }
}

// The help is the one description of the command line: every option the parser takes and every
// environment variable the program reads must stand in it, so one added later cannot be missed.
TEST(CommandLine, HelpNamesEveryOptionAndEnvironmentVariable) {
    const std::string help = Usage();
    // A file that cannot be opened reads as an empty string rather than an error, so the checks
    // below that something was found are what catch a wrong path.
    auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The sources are read while the test runs, so the tree must still be at this path.
    const std::filesystem::path src = TINTTOWN_SOURCE_DIR;
    std::set<std::string> options;
    const std::string cli = read(src / "app/cli.cpp");
    // Finds options by the way the parser compares them: the text a == followed by a quoted name
    // in lower-case letters and dashes. An option matched in another form, or with another
    // variable name, would not be collected.
    const std::regex option(R"(a == \"(--[a-z-]+)\")");
    // The iterator points into both the text and the pattern, so each is a named object that
    // outlives the loop. Group 1 is the option without its quotes.
    for (auto it = std::sregex_iterator(cli.begin(), cli.end(), option); it != std::sregex_iterator(); ++it)
        options.insert((*it)[1]);
    EXPECT_GT(options.size(), 20u);  // the pattern still finds the parser's options
    for (const std::string& o : options)
        EXPECT_NE(help.find(o), std::string::npos) << o << " is not in --help";

    // A set, since the same variable may be read in several files and needs checking once.
    std::set<std::string> variables;
    // Sees only names written as literals in the call, in capitals and underscores; std::getenv
    // matches too, as the search may start anywhere in the text.
    const std::regex getenv(R"(getenv\(\"([A-Z_]+)\"\))");
    // A directory missing from the tree makes the iterator throw, which fails the test, so this
    // list must follow any renaming of the source folders.
    for (const char* dir : {"app", "platform", "desktop", "game", "utilities", "casual_kit"})
        for (const auto& e : std::filesystem::recursive_directory_iterator(src / dir)) {
            if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
            const std::string text = read(e.path());
            for (auto it = std::sregex_iterator(text.begin(), text.end(), getenv);
                 it != std::sregex_iterator(); ++it)
                variables.insert((*it)[1]);
        }
    // One variable known to be read proves that the scan worked; with an empty set the loop below
    // would pass without checking anything.
    EXPECT_TRUE(variables.count("XDG_DATA_HOME"));
    for (const std::string& v : variables)
        EXPECT_NE(help.find(v), std::string::npos) << v << " is not in --help";
    for (const char* section : {"Usage:", "Environment:", "Files", "Exit codes:"})
        EXPECT_NE(help.find(section), std::string::npos) << section;
}

TEST(CommandLine, VersionAndHelpWinOverEverythingElse) {
    // --version is tried alone, after another mode's option, in its short form, and after the
    // words of prefs get, where it must not be taken as one more word. The list is a temporary,
    // but the range-for keeps it alive until the loop ends.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--version"}, {"--headless", "--version"}, {"-V"}, {"prefs", "get", "K", "--version"}}) {
        auto r = Parse(args);
        ASSERT_TRUE(r.options) << r.error;
        EXPECT_EQ(r.options->mode, Mode::Version) << args.front();
    }
}
