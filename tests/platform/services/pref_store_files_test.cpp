// What lies at the store's place in the data dir, besides a sound file: a damaged file with a
// journal beside it, a journal that is not one, a pipe or a link, and another process that holds
// the write lock. Damage is kept aside byte for byte; anything but a regular file is never opened;
// a lock never makes a frame wait.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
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

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::PrefStore;
using engine::ToText;
using services_test::DamagedCopies;
using services_test::Garbage;
using services_test::ReadFileBytes;
using services_test::ReadRawRows;
using services_test::TempDir;
using services_test::WriteFileBytes;

fs::path Journal(const fs::path& file) {
    return file.string() + "-wal";
}

// A store of several pages, closed cleanly; then a child writes one more key and ends without
// closing, so that its commit is only in the journal, as a killed game leaves it.
void WriteStoreWithJournal(const TempDir& dir) {
    {
        auto store = PrefStore::OpenFile(dir.path());
        for (int i = 0; i < 400; ++i) store->SetString("KEY_" + ToText(i), std::string(40, 'x'));
        store->SetInt("CURRENT_LEVEL", 3);
        ASSERT_TRUE(store->Commit());
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::Log::SetEchoToStderr(false);
        auto store = PrefStore::OpenFile(dir.path());
        store->SetInt("CURRENT_LEVEL", 4);
        _exit(store->Commit() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_GT(fs::file_size(Journal(dir.StoreFile())), 0u);
}

TEST(PrefStoreFiles, ADamagedFileIsMovedAsideWithItsJournalAsItWas) {
    TempDir dir;
    WriteStoreWithJournal(dir);
    // The second page, the table's root, which the journal's commit did not touch.
    std::string bytes = ReadFileBytes(dir.StoreFile());
    ASSERT_GT(bytes.size(), 4 * 4096u);
    bytes.replace(4096, 4096, Garbage(4096, 5));
    WriteFileBytes(dir.StoreFile(), bytes);
    const std::string journal = ReadFileBytes(Journal(dir.StoreFile()));

    LogCapture log;
    auto store = PrefStore::OpenFile(dir.path());
    EXPECT_TRUE(store->List().empty());
    auto copies = DamagedCopies(dir.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(ReadFileBytes(copies[0]) == bytes) << "the damaged file was changed before it was moved";
    EXPECT_TRUE(ReadFileBytes(Journal(copies[0])) == journal) << "its journal was not kept as it was";
    EXPECT_TRUE(log.ContainsSubstring("is damaged"));
}

// A journal that is not one cannot be replayed, but it may be all that is left of the last
// commits: it is kept beside a copy of the store file, and the store file is read without it.
TEST(PrefStoreFiles, AJournalThatIsNotOneIsKeptAsDamageAndTheFileIsReadWithoutIt) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"garbage", Garbage(9000, 3)},
        {"a header cut short", std::string("\x37\x7f\x06\x82\x00\x2d\xe2\x18", 8)},
        {"a header with a wrong checksum",
         std::string("\x37\x7f\x06\x82\x00\x2d\xe2\x18\x00\x00\x10\x00", 12) + std::string(20, '\x11') +
             Garbage(4120, 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        {
            auto store = PrefStore::OpenFile(dir.path());
            store->SetInt("CURRENT_LEVEL", 3);
            ASSERT_TRUE(store->Commit());
        }
        const std::string file = ReadFileBytes(dir.StoreFile());
        WriteFileBytes(Journal(dir.StoreFile()), c.bytes);

        LogCapture log;
        auto store = PrefStore::OpenFile(dir.path());
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->GetInt("CURRENT_LEVEL"), 3);
        auto copies = DamagedCopies(dir.path());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_TRUE(ReadFileBytes(Journal(copies[0])) == c.bytes);
        EXPECT_TRUE(ReadFileBytes(copies[0]) == file);
        ASSERT_EQ(log.ErrorCount(), 1);
        EXPECT_TRUE(log.ContainsSubstring(Journal(dir.StoreFile()).string())) << log.Lines()[0].text;
        store->SetInt("CURRENT_LEVEL", 4);
        ASSERT_TRUE(store->Commit());
        store.reset();
        EXPECT_EQ(ReadRawRows(dir.StoreFile())["CURRENT_LEVEL"].value, "4");
    }
}

// Anything but a regular file (or a link to one) is never opened: a pipe would block the open
// for good, and a dangling link would make a new store wherever it points. The game plays with
// the store in memory and says so at the start and at quit.
TEST(PrefStoreFiles, AnythingButARegularFileIsLeftWhereItIsAndNothingIsSaved) {
    const struct {
        const char* name;
        void (*make)(const TempDir&);
    } cases[] = {
        {"a pipe", [](const TempDir& d) { ASSERT_EQ(mkfifo(d.StoreFile().c_str(), 0644), 0); }},
        {"a dangling link",
         [](const TempDir& d) {
             fs::create_directory(d.path() / "elsewhere");
             fs::create_symlink(d.path() / "elsewhere" / "prefs.sqlite3", d.StoreFile());
         }},
        {"a link to a pipe",
         [](const TempDir& d) {
             ASSERT_EQ(mkfifo((d.path() / "pipe").c_str(), 0644), 0);
             fs::create_symlink(d.path() / "pipe", d.StoreFile());
         }},
        {"a directory", [](const TempDir& d) { fs::create_directory(d.StoreFile()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.make(dir);
        const auto type = fs::symlink_status(dir.StoreFile()).type();
        LogCapture log;
        {
            auto store = PrefStore::OpenFile(dir.path());
            EXPECT_FALSE(store->IsPersistent());
            EXPECT_TRUE(log.ContainsSubstring(dir.StoreFile().string()));
            EXPECT_TRUE(log.ContainsSubstring("nothing will be saved"));
            store->SetInt("CURRENT_LEVEL", 2);
            EXPECT_EQ(store->GetInt("CURRENT_LEVEL"), 2);  // the game plays on in memory
            const int atStart = log.ErrorCount();
            store.reset();
            EXPECT_EQ(log.ErrorCount(), atStart + 1);
            EXPECT_TRUE(log.ContainsSubstring("1 change could not be saved"));
        }
        EXPECT_EQ(fs::symlink_status(dir.StoreFile()).type(), type) << "it was not left where it is";
        EXPECT_FALSE(fs::exists(dir.path() / "elsewhere" / "prefs.sqlite3"))
            << "a store was made through the link";
        EXPECT_TRUE(DamagedCopies(dir.path()).empty());
    }
}

// A player may keep the store elsewhere and link it in: the link is followed.
TEST(PrefStoreFiles, ALinkToAStoreIsFollowed) {
    TempDir dir;
    fs::create_directory(dir.path() / "kept");
    {
        auto store = PrefStore::OpenFile(dir.path() / "kept");
        store->SetInt("CURRENT_LEVEL", 7);
        ASSERT_TRUE(store->Commit());
    }
    fs::create_symlink(dir.path() / "kept" / "prefs.sqlite3", dir.StoreFile());
    LogCapture log;
    auto store = PrefStore::OpenFile(dir.path());
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("CURRENT_LEVEL"), 7);
    store->SetInt("CURRENT_LEVEL", 8);
    ASSERT_TRUE(store->Commit());
    store.reset();
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_TRUE(fs::is_symlink(dir.StoreFile()));
    EXPECT_EQ(ReadRawRows(dir.path() / "kept" / "prefs.sqlite3")["CURRENT_LEVEL"].value, "8");
}

// Another process (the sqlite3 shell, a backup) holds the write lock: the frame's commit gives up
// at once and a later frame's commit saves it, while every read sees each write at once. Only the
// last commit, when the store closes, waits for the lock as long as the busy timeout says.
TEST(PrefStoreFiles, ALockedStoreMakesNoCommitWaitAndALaterCommitSaves) {
    TempDir dir;
    auto store = PrefStore::OpenFile(dir.path());
    store->SetInt("CURRENT_LEVEL", 1);
    ASSERT_TRUE(store->Commit());
    constexpr int kTimeoutMs = 20000;
    store->SetBusyTimeout(kTimeoutMs);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dir.StoreFile().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture log;
    const auto before = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 3; ++frame) {
        store->SetInt("CURRENT_LEVEL", 2 + frame);
        EXPECT_FALSE(store->Commit());
        EXPECT_EQ(store->GetInt("CURRENT_LEVEL"), 2 + frame);
    }
    // A commit that waited for the lock would have taken the whole timeout, three times.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(kTimeoutMs / 2));
    EXPECT_EQ(log.ErrorCount(), 1) << "said once for the whole wait";
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(store->Commit());
    EXPECT_EQ(ReadRawRows(dir.StoreFile())["CURRENT_LEVEL"].value, "4");
}

TEST(PrefStoreFiles, ClosingWaitsForALockThatEndsWithinTheBusyTimeout) {
    TempDir dir;
    auto store = PrefStore::OpenFile(dir.path());
    store->SetBusyTimeout(60000);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dir.StoreFile().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("CURRENT_LEVEL", 5);
    EXPECT_FALSE(store->Commit());
    // The holder lets go a little later, while the store is closing.
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    });
    LogCapture log;
    store.reset();
    release.join();
    sqlite3_close(other);
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_EQ(ReadRawRows(dir.StoreFile())["CURRENT_LEVEL"].value, "5");
}

}  // namespace
