// A headless run stopped by SIGTERM, SIGINT or SIGHUP (a closed terminal) ends like a closed window: the
// frame finishes, the quit step stores the quit time, the store is committed and closed, and the log says
// why.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "e2e_support.h"

using namespace e2e;

// These tests fork a child, exec TINTTOWN_BIN in it with stderr sent to a file in a TempDir, and
// poll that file for "LevelStarted" before doing anything to the process. Because exec keeps the
// process id, the pid from fork is the program's own, so signals and waits reach it directly. Once
// it has gone, the evidence comes from three places: the exit status, the log text and the files
// in the data dir. The store is inspected only after the wait has returned.
TEST(EndToEndSignals, AStopSignalRunsTheQuitStepAndClosesTheStore) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        TempDir dir;
        const std::string log = (dir.path / "err.txt").string();
        pid_t pid = fork();
        // A failed fork must end the test here: pid would be -1, and kill with -1 signals every
        // process the user may signal.
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The redirect is made before the exec because open descriptors survive it. _exit
            // leaves at once, so the forked copy of the test runner runs no exit handlers and
            // flushes no buffers a second time.
            if (!freopen(log.c_str(), "w", stderr)) _exit(126);
            execl(TINTTOWN_BIN, TINTTOWN_BIN, "--headless", "--autoplay", "--seconds", "80000", "--data-dir",
                  dir.path.c_str(), static_cast<char*>(nullptr));
            // execl returns only when it fails, so 127 means the program could not be run and 126
            // that its log could not be opened.
            _exit(127);
        }
        // Once the level plays (the handlers are in place long before), with a little more played.
        auto read = [&] {
            // The file is opened afresh on every call, so each poll sees what has been written so
            // far; a file that does not exist yet reads as empty text.
            std::ifstream in(log);
            return std::string((std::istreambuf_iterator<char>(in)), {});
        };
        // 400 waits of 50 ms make the 20 s limit; the loop ends as soon as the line appears.
        for (int i = 0; i < 400 && read().find("LevelStarted") == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // A failure here does not return, so the child is still signalled and waited for below
        // instead of being left running.
        EXPECT_NE(read().find("LevelStarted"), std::string::npos) << "no level started within 20 s";
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kill(pid, sig);
        int status = 0;
        ASSERT_TRUE(testsupport::WaitForExit(pid, 60, &status))
            << "the program did not end within 60 s of the signal and was killed";
        // WIFEXITED is false when a signal's default action killed the process. WEXITSTATUS means
        // something only when it is true, hence the ASSERT.
        ASSERT_TRUE(WIFEXITED(status)) << "the program ended by itself, not by the signal";
        // The shell's convention for a signalled end: 143 for SIGTERM (15), 130 for SIGINT (2),
        // 129 for SIGHUP (1).
        EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
        const std::string text = read();
        const char* name = sig == SIGTERM ? "SIGTERM" : sig == SIGINT ? "SIGINT" : "SIGHUP";
        EXPECT_NE(text.find(std::string("stopped by ") + name), std::string::npos);
        // SQLite removes the -wal file when the last connection closes properly. This is checked
        // before PrefsList, since opening the store could create the file again.
        EXPECT_FALSE(fs::exists(dir.path / "prefs.sqlite3-wal")) << "the store was closed";
        auto prefs = PrefsList(dir.path);
        EXPECT_TRUE(prefs.count("APPLICATION_QUIT_PAUSE_TIME")) << "the quit step ran";
        EXPECT_TRUE(prefs.count("TUTORIAL_SHOWN")) << "what was played is saved";
    }
}

// A closed terminal hangs up a game it started: the window closes as when the player closes it.
TEST(EndToEndSignals, AHangUpClosesTheWindowLikeThePlayerDoes) {
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (Xvfb)";
    TempDir dir;
    const std::string log = (dir.path / "err.txt").string();
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (!freopen(log.c_str(), "w", stderr) || !freopen("/dev/null", "w", stdout)) _exit(126);
        execl(TINTTOWN_BIN, TINTTOWN_BIN, "--autoplay", "--seconds", "600", "--data-dir", dir.path.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    auto read = [&] {
        std::ifstream in(log);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    for (int i = 0; i < 600 && read().find("LevelStarted") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kill(pid, SIGHUP);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself: " << status;
    // With a window the hang-up counts as a normal close, so the code is 0, not the 129 of a
    // headless run.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(fs::exists(dir.path / "prefs.sqlite3-wal")) << "the store was closed";
    EXPECT_TRUE(PrefsList(dir.path).count("APPLICATION_QUIT_PAUSE_TIME")) << "the quit step ran";
}

// Two games on one data dir would interleave their saves: the second is turned away, naming the
// first, while reading the saves still works.
TEST(EndToEndDataDir, ASecondProgramOnTheSameDataDirIsTurnedAway) {
    TempDir dir;
    const std::string log = (dir.path / "first.txt").string();
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (!freopen(log.c_str(), "w", stderr)) _exit(126);
        execl(TINTTOWN_BIN, TINTTOWN_BIN, "--headless", "--seconds", "80000", "--data-dir", dir.path.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    auto read = [](const fs::path& p) {
        std::ifstream in(p);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    for (int i = 0; i < 400 && read(log).find("LevelStarted") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_NE(read(log).find("LevelStarted"), std::string::npos)
        << "the first game started no level within 20 s";

    const std::string d = " --data-dir " + dir.path.string();
    RunResult second = Tinttown("--headless --seconds 1" + d, dir.path / "second.txt");
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(read(dir.path / "second.txt").find("is in use by process " + std::to_string(pid)),
              std::string::npos)
        << read(dir.path / "second.txt");
    EXPECT_EQ(Tinttown("prefs set K int 1" + d).exitCode, 1) << "changing the saves waits too";
    EXPECT_EQ(Tinttown("prefs list" + d).exitCode, 0) << "reading them does not";

    kill(pid, SIGTERM);
    int status = 0;
    EXPECT_TRUE(testsupport::WaitForExit(pid, 60, &status))
        << "the first game did not end within 60 s of SIGTERM and was killed";
    // This has to follow the wait: the same command was refused above while the first process was
    // alive.
    EXPECT_EQ(Tinttown("prefs set K int 1" + d).exitCode, 0) << "free again once the first has gone";
}
