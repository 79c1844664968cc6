// Record and replay with the real program: a recorded run played again on a fresh data dir saves
// the same state and sends the same analytics, and a recording that is damaged, cut short or
// from another version is refused before anything is saved.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/crash_recordings.h"
#include "app/recording.h"
#include "app/version.h"
#include "e2e_support.h"
#include "platform/services/local_clock.h"

using namespace e2e;

namespace {
// Read as binary so that comparisons are byte for byte. A missing file reads as empty, which the
// polling loop in the crash test relies on before the child has created its log.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Keeps the log lines that mention LogEvent, in their order, so that two runs can be compared by
// their events without the rest of the log.
std::vector<std::string> LogEventLines(const fs::path& log) {
    std::vector<std::string> out;
    std::istringstream in(ReadFile(log));
    for (std::string line; std::getline(in, line);)
        if (line.find("LogEvent") != std::string::npos) out.push_back(line);
    return out;
}

// One recorded autoplay run, shared by the tests of this file.
class Replay : public ::testing::Test {
  protected:
    // Records two levels once for the whole suite, since each test needs the same run. The tests
    // only read Recorded() and File(), and write their own files and data dirs under other names
    // in dir, so they do not depend on their order.
    static void SetUpTestSuite() {
        dir = new TempDir;
        RunResult run = Tinttown("--headless --autoplay --levels 2 --seed 9 --data-dir " +
                                 (Recorded()).string() + " --record " + File().string());
        ASSERT_EQ(run.exitCode, 0) << run.out;
    }
    static void TearDownTestSuite() {
        // Deleting the TempDir removes the recording and everything the tests wrote beside it.
        delete dir;
        dir = nullptr;
    }
    static fs::path Recorded() { return dir->path / "recorded"; }
    static fs::path File() { return dir->path / "run.rec"; }
    static inline TempDir* dir = nullptr;
};
}  // namespace

TEST_F(Replay, ARecordedAutoplayRunReplaysToTheSameStoreAndAnalytics) {
    const fs::path again = dir->path / "replayed";
    RunResult replay = Tinttown("--headless --replay " + File().string() + " --data-dir " + again.string());
    ASSERT_EQ(replay.exitCode, 0) << ReadFile(again / "tinttown.log");

    const std::string recordedPrefs = Tinttown("prefs list --data-dir " + Recorded().string()).out;
    EXPECT_NE(recordedPrefs.find("APPLICATION_QUIT_PAUSE_TIME"), std::string::npos);  // the wall clock too
    // Two levels completed from a fresh data dir leave the player at level 3.
    EXPECT_NE(recordedPrefs.find("CURRENT_LEVEL\tint\t3"), std::string::npos) << recordedPrefs;
    // The whole list is compared, the quit time included, because a replay takes its clock
    // readings from the recording.
    EXPECT_EQ(Tinttown("prefs list --data-dir " + again.string()).out, recordedPrefs);
    const std::string analytics = ReadFile(Recorded() / "analytics.jsonl");
    EXPECT_NE(analytics.find("\"level_complete\",\"level\":2"), std::string::npos) << analytics;
    EXPECT_EQ(ReadFile(again / "analytics.jsonl"), analytics);
    const auto events = LogEventLines(Recorded() / "tinttown.log");
    // Without this, two logs with no events at all would compare as equal.
    EXPECT_FALSE(events.empty());
    EXPECT_EQ(LogEventLines(again / "tinttown.log"), events);
}

TEST_F(Replay, TheWallClockComesFromTheRecordingNotTheSystem) {
    // Every clock reading of the recording moved 1000 days back: the replay's quit time and
    // analytics stamps must show the recorded dates, whenever it runs.
    constexpr int64_t kShift = 1000LL * 86400;
    // The expected prefs and analytics are made from the recorded ones by swapping each date for
    // its shifted form, in step with the readings changed in the recording.
    std::istringstream in(ReadFile(File()));
    std::string shifted, prefs = Tinttown("prefs list --data-dir " + Recorded().string()).out;
    std::string analytics = ReadFile(Recorded() / "analytics.jsonl");
    // The search goes on after the inserted text, so a date that was just written is not itself
    // replaced in the same pass.
    auto replaceAll = [](std::string& text, const std::string& from, const std::string& to) {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    };
    int readings = 0;
    for (std::string line; std::getline(in, line);) {
        const bool local = line.rfind("clock ", 0) == 0, utc = line.rfind("utc ", 0) == 0;
        if (local || utc) {
            // The number after the first space is the reading in seconds. With kShift at 86400000,
            // "clock 1700000000" becomes "clock 1613600000".
            const int64_t v = std::stoll(line.substr(line.find(' ') + 1));
            line = line.substr(0, line.find(' ') + 1) + std::to_string(v - kShift);
            // Local readings appear in the prefs and utc readings in the analytics, each in its
            // own format, so each kind is replaced only in the text that holds it.
            if (local)
                replaceAll(prefs, engine::LocalClock::Format(v), engine::LocalClock::Format(v - kShift));
            if (utc) {
                // The clock is pinned to the old and then the shifted reading so that TimeStamp
                // itself writes both forms, and the test needs no copy of the format. It is unset
                // afterwards because it is shared by the whole process.
                engine::AnalyticsKit::SetClock([v] { return v; });
                const std::string from = engine::AnalyticsKit::TimeStamp();
                engine::AnalyticsKit::SetClock([v] { return v - kShift; });
                replaceAll(analytics, from, engine::AnalyticsKit::TimeStamp());
                engine::AnalyticsKit::SetClock(nullptr);
            }
            ++readings;
        }
        // getline drops the newline, so it is put back; lines that are not clock readings pass
        // through unchanged.
        shifted += line + "\n";
    }
    // Makes sure that readings were really found and moved; with none, the replay would match the
    // original files and prove nothing.
    ASSERT_GT(readings, 2);
    const fs::path file = dir->path / "shifted.rec", again = dir->path / "shifted";
    std::ofstream(file, std::ios::binary) << shifted;
    RunResult replay = Tinttown("--headless --replay " + file.string() + " --data-dir " + again.string());
    ASSERT_EQ(replay.exitCode, 0) << ReadFile(again / "tinttown.log");
    EXPECT_EQ(Tinttown("prefs list --data-dir " + again.string()).out, prefs);
    EXPECT_EQ(ReadFile(again / "analytics.jsonl"), analytics);
    const auto events = LogEventLines(Recorded() / "tinttown.log");
    EXPECT_FALSE(events.empty());
    EXPECT_EQ(LogEventLines(again / "tinttown.log"), events);
}

TEST_F(Replay, DamagedTruncatedAndForeignRecordingsAreRefusedBeforeAnythingIsSaved) {
    const std::string whole = ReadFile(File());
    // The position of the newline before the second frame line. Adding 1 keeps that newline and
    // ends the text after a whole line; adding 4 also keeps "fra", a line cut in the middle.
    const size_t secondFrame = whole.find("\nframe ", whole.find("\nframe ") + 1);
    ASSERT_NE(secondFrame, std::string::npos);
    struct Case {
        const char* name;
        std::string text;
        std::string says;
    };
    std::string foreign = whole;
    foreign.replace(foreign.find(tinttown_app::kGameVersion), std::string(tinttown_app::kGameVersion).size(),
                    "0.0.1");
    const Case cases[] = {
        {"cut mid-line", whole.substr(0, secondFrame + 4),
         "(frame 1): truncated: the line stops without its end ('fra')"},
        {"cut at a line", whole.substr(0, secondFrame + 1), "truncated: no 'end FRAMES' line after frame 1"},
        {"foreign version", foreign,
         std::string("line 2: recorded by tinttown 0.0.1, this is tinttown ") + tinttown_app::kGameVersion},
        {"damaged entry", whole.substr(0, secondFrame + 1) + "pointer 1 %\n", "expected 'pointer X Y'"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const fs::path file = dir->path / "bad.rec";
        std::ofstream(file, std::ios::binary) << c.text;
        // Each case gets a data dir of its own, while bad.rec is overwritten, so a prefs file
        // found below can only come from this case.
        const fs::path data = dir->path / ("refused-" + std::to_string(++n));
        const fs::path err = dir->path / "err.txt";
        RunResult run =
            Tinttown("--headless --replay " + file.string() + " --data-dir " + data.string(), err);
        EXPECT_NE(run.exitCode, 0) << c.name;
        const std::string said = ReadFile(err);
        EXPECT_NE(said.find("tinttown: cannot replay " + file.string()), std::string::npos)
            << c.name << ": " << said;
        EXPECT_NE(said.find(c.says), std::string::npos) << c.name << ": " << said;
        EXPECT_FALSE(fs::exists(data / "prefs.sqlite3")) << c.name;
    }
}

TEST_F(Replay, AReplayThatTakesAnotherWaySaysSoAndFails) {
    // The recorded presses of the mouse button taken out: nothing is bought, and the analytics
    // clock readings of the purchases are never asked for.
    std::istringstream in(ReadFile(File()));
    std::string edited;
    int removed = 0;
    for (std::string line; std::getline(in, line);) {
        // Dropping whole lines leaves a recording that is still well formed. It is therefore not
        // refused at the start like the damaged ones, but runs until it asks for something the
        // recording does not offer.
        if (line.rfind("button-", 0) == 0) {
            ++removed;
            continue;
        }
        edited += line + "\n";
    }
    ASSERT_GT(removed, 0);
    const fs::path file = dir->path / "edited.rec", again = dir->path / "edited";
    std::ofstream(file, std::ios::binary) << edited;
    RunResult replay = Tinttown("--headless --replay " + file.string() + " --data-dir " + again.string());
    // The message is looked for in the log of the replay's data dir, since this run did start.
    EXPECT_EQ(replay.exitCode, 1);
    EXPECT_NE(ReadFile(again / "tinttown.log").find("it took another way"), std::string::npos);
}

namespace {
// An empty DISPLAY counts as no display, the same as an unset one.
bool HaveDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}
}  // namespace

TEST(ReplayWindow, AWindowRecordingReplaysHeadlessAndInTheWindowToTheSameState) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs a display (Xvfb)";
    TempDir dir;
    const fs::path file = dir.path / "window.rec";
    // Without --headless this run opens the window, and the built-in player supplies the input
    // that is recorded.
    RunResult window = Tinttown("--autoplay --levels 1 --seed 4 --record " + file.string() + " --data-dir " +
                                    (dir.path / "window").string(),
                                dir.path / "stderr.txt");
    ASSERT_EQ(window.exitCode, 0) << ReadFile(dir.path / "stderr.txt");
    RunResult replay =
        Tinttown("--headless --replay " + file.string() + " --data-dir " + (dir.path / "headless").string());
    ASSERT_EQ(replay.exitCode, 0) << ReadFile(dir.path / "headless" / "tinttown.log");
    const std::string prefs = Tinttown("prefs list --data-dir " + (dir.path / "window").string()).out;
    // One level completed leaves level 2, which shows that the window run made progress before its
    // state is compared.
    EXPECT_NE(prefs.find("CURRENT_LEVEL\tint\t2"), std::string::npos) << prefs;
    EXPECT_EQ(Tinttown("prefs list --data-dir " + (dir.path / "headless").string()).out, prefs);
    EXPECT_EQ(ReadFile(dir.path / "headless" / "analytics.jsonl"),
              ReadFile(dir.path / "window" / "analytics.jsonl"));
    // And in the window again, its live mouse set aside for the recorded input.
    RunResult inWindow =
        Tinttown("--replay " + file.string() + " --data-dir " + (dir.path / "again").string());
    ASSERT_EQ(inWindow.exitCode, 0) << ReadFile(dir.path / "again" / "tinttown.log");
    EXPECT_EQ(Tinttown("prefs list --data-dir " + (dir.path / "again").string()).out, prefs);
}

TEST(ReplayWindow, TheWindowKeepsItsRecordingUnderItsTimeOnlyWhenItEndsOnAnErrorOrCrashes) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs a display (Xvfb)";
    TempDir dir;
    const fs::path clean = dir.path / "clean", failed = dir.path / "failed";
    // A run that ends well must leave neither the recording in progress nor a kept one.
    ASSERT_EQ(Tinttown("--seconds 0.5 --data-dir " + clean.string()).exitCode, 0);
    EXPECT_FALSE(fs::exists(clean / "tinttown.replay"));
    EXPECT_TRUE(tinttown_app::CrashRecordings(clean).empty());
    // The screenshot cannot be written (its path is a directory): the run ends on an error.
    RunResult run = Tinttown("--screenshot " + dir.path.string() + " --at 0.2 --data-dir " + failed.string());
    EXPECT_EQ(run.exitCode, 1);
    const std::vector<fs::path> kept = tinttown_app::CrashRecordings(failed);
    ASSERT_EQ(kept.size(), 1u);
    const fs::path left = kept.front();
    // The recording no longer has the name used while a run is going on; it exists only under its
    // kept name.
    EXPECT_FALSE(fs::exists(failed / "tinttown.replay"));
    EXPECT_NE(ReadFile(failed / "tinttown.log").find("The run's recording is left at " + left.string()),
              std::string::npos);
    const fs::path again = dir.path / "again";
    // The failed run still closed its recording, so it replays without --unfinished. The replay
    // exits 0 although the recorded run exited 1.
    EXPECT_EQ(Tinttown("--headless --replay " + left.string() + " --data-dir " + again.string()).exitCode, 0)
        << ReadFile(again / "tinttown.log");

    // A crash leaves tinttown.replay without its end line; the next start keeps it and says so,
    // and the next clean run does not take it away.
    const fs::path crashed = dir.path / "crashed", err = dir.path / "crashed.txt";
    // Started by fork and exec instead of Tinttown, which returns only when the run is over. With
    // no shell between, pid is the program itself and the signal below hits it in the middle of
    // its run.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child's stderr goes to the file the parent polls. On failure the child leaves
        // through _exit, so it does not run the test program's exit handlers or destructors, which
        // could delete the directory the parent still uses.
        if (!freopen(err.c_str(), "w", stderr)) _exit(126);
        execl(TINTTOWN_BIN, TINTTOWN_BIN, "--seconds", "120", "--data-dir", crashed.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // Polls up to 400 times, 50 ms apart, which makes about 20 s. Waiting for a started level
    // makes sure the kill comes while a game is being played and recorded.
    for (int i = 0; i < 400 && ReadFile(err).find("LevelStarted") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_NE(ReadFile(err).find("LevelStarted"), std::string::npos) << "no level started within 20 s";
    // SIGKILL cannot be caught, so the program has no chance to finish the recording or rename it,
    // just as in a real crash.
    kill(pid, SIGKILL);
    int status = 0;
    // The child must be gone before the next run starts on the same data dir.
    ASSERT_TRUE(testsupport::WaitForExit(pid, 30, &status)) << "the window run outlived SIGKILL by 30 s";
    ASSERT_TRUE(fs::exists(crashed / "tinttown.replay"));
    const fs::path said = dir.path / "said.txt";
    // A run of zero seconds is enough: the leftover recording is noticed at the start, and this
    // run then ends well.
    ASSERT_EQ(Tinttown("--seconds 0 --data-dir " + crashed.string(), said).exitCode, 0);
    const std::vector<fs::path> crashes = tinttown_app::CrashRecordings(crashed);
    // Exactly one, so the crashed run's recording was kept and this run did not add its own.
    ASSERT_EQ(crashes.size(), 1u);
    EXPECT_NE(ReadFile(said).find("an earlier window run did not end well; its recording is kept as " +
                                  crashes.front().string() + ": replay it with tinttown --replay " +
                                  crashes.front().string() + " --unfinished"),
              std::string::npos)
        << ReadFile(said);
    EXPECT_FALSE(fs::exists(crashed / "tinttown.replay")) << "the clean run removed its own recording";
    // The crashed recording has no end line, which a plain replay refuses as truncated;
    // --unfinished accepts it and plays what was recorded up to the kill.
    EXPECT_EQ(Tinttown("--headless --replay " + crashes.front().string() + " --unfinished --data-dir " +
                       (dir.path / "replayed").string())
                  .exitCode,
              0)
        << ReadFile(dir.path / "replayed" / "tinttown.log");
}
