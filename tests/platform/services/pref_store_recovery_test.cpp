/*
 * Checks that the preference store opens usable, or leaves the file alone, after damage, a foreign
 * lock or a killed writer. The damage tests put a bad file in the store's place, open the store
 * and compare the copy set aside with the original bytes. The crash test forks a writer that
 * commits numbered frames and reports each through a pipe, kills it, and compares the reopened
 * file with the last report. Its rounds share one directory, so each writer carries on from the
 * frame the previous one left.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/services/pref_store.h"
#include "tests/platform/services/store_test_support.h"

namespace {

using engine::LogCapture;
using engine::PrefStore;
using engine::ToText;
using services_test::DamagedCopies;
using services_test::ExecRaw;
using services_test::Garbage;
using services_test::ReadFileBytes;
using services_test::TempDir;
using services_test::WriteFileBytes;

// A store file of several pages whose second page is then overwritten: the header still reads as SQLite.
void WriteStoreWithDamagedPage(const TempDir& dir) {
    {
        // The inner scope closes the store before the file is read below, so the rows are in the
        // main file and not only in a journal.
        auto store = PrefStore::OpenFile(dir.path());
        for (int i = 0; i < 400; ++i) store->SetString("KEY_" + ToText(i), std::string(40, 'x'));
        store->Commit();
    }
    std::string bytes = ReadFileBytes(dir.StoreFile());
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // Overwrites bytes 4096 to 8191 and leaves the first 4096, with the header, as they were. The
    // size check above ensures that the replaced range lies wholly inside the file.
    bytes.replace(4096, 4096, Garbage(4096, 7));
    WriteFileBytes(dir.StoreFile(), bytes);
}

// One way to spoil a store file. make runs in a fresh directory before the test opens a store
// there; being a plain function pointer, it takes only lambdas that capture nothing.
struct DamageCase {
    const char* name;
    void (*make)(const TempDir&);
};

const DamageCase kDamages[] = {
    {"garbage bytes", [](const TempDir& d) { WriteFileBytes(d.StoreFile(), Garbage(5000, 1)); }},
    {"a text file", [](const TempDir& d) { WriteFileBytes(d.StoreFile(), "CURRENT_LEVEL=3\n"); }},
    {"damaged page", WriteStoreWithDamagedPage},
    {"another table layout",
     [](const TempDir& d) {
         // A valid SQLite database whose prefs table lacks the key, kind and value columns: an
         // unusable layout counts as damage too.
         ASSERT_TRUE(ExecRaw(d.StoreFile(), "CREATE TABLE prefs(a, b); INSERT INTO prefs VALUES(1, 2)"));
     }},
};

TEST(PrefStoreDamage, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    for (const auto& c : kDamages) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.make(dir);
        const std::string original = ReadFileBytes(dir.StoreFile());

        LogCapture log;
        auto store = PrefStore::OpenFile(dir.path());
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_TRUE(store->List().empty());

        auto copies = DamagedCopies(dir.path());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_TRUE(ReadFileBytes(copies[0]) == original);  // moved, not rewritten or deleted
        ASSERT_EQ(log.ErrorCount(), 1);
        EXPECT_NE(log.Lines()[0].text.find(copies[0].string()), std::string::npos) << log.Lines()[0].text;

        // The fresh store works and keeps what is written to it.
        store->SetInt("CURRENT_LEVEL", 2);
        ASSERT_TRUE(store->Commit());
        store.reset();
        // Drops the line about the damage, so that the count below covers only the reopening.
        log.Clear();
        EXPECT_EQ(PrefStore::OpenFile(dir.path())->GetInt("CURRENT_LEVEL"), 2);
        EXPECT_EQ(log.ErrorCount(), 0);
    }
}

// The two opens run back to back, so the second copy must not replace the first. Different seeds
// give the two files different bytes, which lets the last check tell the copies apart.
TEST(PrefStoreDamage, SecondDamageInTheSameSecondKeepsBothCopies) {
    TempDir dir;
    WriteFileBytes(dir.StoreFile(), Garbage(3000, 2));
    PrefStore::OpenFile(dir.path()).reset();
    WriteFileBytes(dir.StoreFile(), Garbage(3000, 3));
    PrefStore::OpenFile(dir.path()).reset();
    auto copies = DamagedCopies(dir.path());
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_TRUE(ReadFileBytes(copies[0]) != ReadFileBytes(copies[1]));
}

// SQLite takes a file of zero bytes as a new, empty database, so nothing is set aside or reported.
TEST(PrefStoreDamage, EmptyFileIsAnEmptyStoreNotADamagedOne) {
    TempDir dir;
    WriteFileBytes(dir.StoreFile(), "");
    LogCapture log;
    auto store = PrefStore::OpenFile(dir.path());
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_TRUE(DamagedCopies(dir.path()).empty());
}

TEST(PrefStoreDamage, FileLockedByAnotherProcessIsLeftAlone) {
    TempDir dir;
    ASSERT_TRUE(ExecRaw(dir.StoreFile(),
                        "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value);"
                        "INSERT INTO prefs VALUES('CURRENT_LEVEL', 'int', 5)"));
    // A rollback-journal file under an exclusive lock cannot even be read by us.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dir.StoreFile().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; UPDATE prefs SET value = 6", nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        LogCapture log;
        auto store = PrefStore::OpenFile(dir.path());
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_GE(log.ErrorCount(), 1);
        EXPECT_TRUE(DamagedCopies(dir.path()).empty());
    }
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Reading 6 shows that the other connection's update landed in the file still at its place; a
    // file moved aside would have given the default 0.
    EXPECT_EQ(PrefStore::OpenFile(dir.path())->GetInt("CURRENT_LEVEL"), 6);
}

// Every key of a frame holds the same number, so a partly saved frame shows up as keys that
// disagree.
constexpr int kKeysPerFrame = 8;

// The child: frame after frame, writes the frame number under every FRAME_k key, marks the frame
// done, pads the transaction with a longer text, commits, and reports the committed frame.
[[noreturn]] void WriteFramesUntilKilled(const std::filesystem::path& dir, int reportFd) {
    engine::Log::SetEchoToStderr(false);
    auto store = PrefStore::OpenFile(dir);
    if (!store->IsPersistent()) _exit(3);
    const std::string padding(3000, 'p');
    // A missing FRAME_0 reads as 0, so the first writer starts at frame 1; one that finds 12
    // stored goes on with 13.
    for (int frame = store->GetInt("FRAME_0") + 1; frame < 1000000; ++frame) {
        for (int k = 0; k < kKeysPerFrame; ++k) {
            store->SetInt("FRAME_" + ToText(k), frame);
            store->SetString("PAD_" + ToText(k), ToText(frame) + padding);
        }
        store->SetInt("DONE_" + ToText(frame), 1);
        if (!store->Commit()) _exit(4);
        // Sent only after the commit succeeded, so a reported frame is a committed one. An int is
        // small enough for a pipe to take in one piece, so the kill cannot leave half a number.
        if (write(reportFd, &frame, sizeof frame) != sizeof frame) _exit(5);
    }
    _exit(0);
}

TEST(PrefStoreCrash, KilledWriterLeavesEveryCommittedFrameAndNoPartialOne) {
    TempDir dir;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + ToText(static_cast<long long>(seed)));
    std::mt19937 rng(seed);
    int lastReported = 0;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + ToText(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteFramesUntilKilled(dir.path(), fds[1]);
        }
        // With the parent's write end still open, the reads below would never see the end of the
        // pipe once the child is dead.
        close(fds[1]);
        // Let it commit a few frames, then kill it at a random moment, most likely mid-frame.
        const int framesBeforeKill = 2 + static_cast<int>(rng() % 15);
        int frame = 0;
        for (int n = 0; n < framesBeforeKill && read(fds[0], &frame, sizeof frame) == sizeof frame; ++n)
            lastReported = frame;
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 4000));
        kill(child, SIGKILL);
        int status = 0;
        // Once the child is reaped no more reports can come, and the loop below empties what the
        // pipe still holds. Without that, lastReported could lag several frames behind the file.
        waitpid(child, &status, 0);
        while (read(fds[0], &frame, sizeof frame) == sizeof frame) lastReported = frame;
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << status;

        LogCapture log;
        auto store = PrefStore::OpenFile(dir.path());
        EXPECT_EQ(log.ErrorCount(), 0);
        const int stored = store->GetInt("FRAME_0");
        // Reported frames were committed; the frame in flight may have landed just before the kill.
        EXPECT_GE(stored, lastReported);
        // A kill between commit and report leaves the file one ahead: 9 reported, 10 stored.
        EXPECT_LE(stored, lastReported + 1);
        for (int k = 0; k < kKeysPerFrame; ++k) {
            EXPECT_EQ(store->GetInt("FRAME_" + ToText(k)), stored) << "key " << k;
            // Each text begins with its frame number, so for frame 12 the first two characters
            // must read 12.
            EXPECT_EQ(engine::ParseInt(store->GetString("PAD_" + ToText(k)).substr(0, ToText(stored).size())),
                      stored);
        }
        // Each frame left its own DONE_ key, so a gap here means an earlier commit was lost, even
        // in a previous round.
        for (int f = 1; f <= stored; ++f) ASSERT_TRUE(store->HasKey("DONE_" + ToText(f))) << "frame " << f;
        EXPECT_FALSE(store->HasKey("DONE_" + ToText(stored + 1)));
        lastReported = stored;
    }
}

}  // namespace
