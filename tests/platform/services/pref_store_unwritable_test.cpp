// A store that cannot be written for a while (read-only file or dir, full disk) is not damaged:
// it stays where it is, its progress loads, and the game's changes wait in memory until they can
// be saved. Each case runs in a child process: the file-size limit stands in for a full disk, and
// as root the child drops to an ordinary user so that permissions hold.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/services/pref_store.h"
#include "tests/platform/services/child_process.h"
#include "tests/platform/services/store_test_support.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::PrefStore;
using engine::ToText;
using services_test::ChildChecks;
using services_test::DamagedCopies;
using services_test::ReadFileBytes;
using services_test::ReadRawRows;
using services_test::TempDir;

// The progress of a player at level 3 with one house in the city, handed to the child's user.
// After a crash, the last frame (the level) is only in the -wal file, as when the game was killed
// after saving it.
void WriteLevelThreeStore(const TempDir& dir, bool leftByACrash) {
    {
        auto store = PrefStore::OpenFile(dir.path());
        store->SetInt("CURRENT_LEVEL", leftByACrash ? 2 : 3);
        store->SetString("SPOT_0HOUSE", "1,House_0_Low,12.5,0");
        store->SetFloat("CONSUMABLE_coins_UNITS", 250.f);
        for (int i = 0; i < 3; ++i) store->SetInt("2_0_" + ToText(i), i);
        store->Commit();
    }
    ASSERT_TRUE(services_test::HandToChildUser(dir.path()));
    if (!leftByACrash) return;
    const std::string failures = services_test::RunInChild([&](ChildChecks& checks) {
        auto store = PrefStore::OpenFile(dir.path());
        store->SetInt("CURRENT_LEVEL", 3);
        CHILD_EXPECT(checks, store->Commit());
        (void)store.release();  // the child ends without closing the file
    });
    ASSERT_EQ(failures, "");
    ASSERT_GT(std::filesystem::file_size(dir.StoreFile().string() + "-wal"), 0u);
}

// The file-size limits: below the 32 KB the SQLite wal index needs, the store cannot even be opened
// for writing; above it, opening works and the first large commit fails.
constexpr rlim_t kLimitBelowWalIndex = 8 * 1024;
constexpr rlim_t kLimitAboveWalIndex = 40 * 1024;

struct Outage {
    const char* name;
    bool (*start)(const fs::path& dir);
    bool (*end)(const fs::path& dir);
    bool afterACrash = false;
};

const Outage kOutages[] = {
    {"read-only store file",
     [](const fs::path& d) { return chmod((d / "prefs.sqlite3").c_str(), 0444) == 0; },
     [](const fs::path& d) { return chmod((d / "prefs.sqlite3").c_str(), 0644) == 0; }},
    {"read-only data dir", [](const fs::path& d) { return chmod(d.c_str(), 0555) == 0; },
     [](const fs::path& d) { return chmod(d.c_str(), 0755) == 0; }},
    {"disk full before the start",
     [](const fs::path&) { return services_test::LimitFileSize(kLimitBelowWalIndex); },
     [](const fs::path&) { return services_test::LiftFileSizeLimit(); }},
    {"disk full during play",
     [](const fs::path&) { return services_test::LimitFileSize(kLimitAboveWalIndex); },
     [](const fs::path&) { return services_test::LiftFileSizeLimit(); }},
    {"read-only store file after a crash",
     [](const fs::path& d) { return chmod((d / "prefs.sqlite3").c_str(), 0444) == 0; },
     [](const fs::path& d) { return chmod((d / "prefs.sqlite3").c_str(), 0644) == 0; }, true},
    {"disk full after a crash",
     [](const fs::path&) { return services_test::LimitFileSize(kLimitBelowWalIndex); },
     [](const fs::path&) { return services_test::LiftFileSizeLimit(); }, true},
};

// Whatever a child left behind, the parent can clean up the scratch dir.
void RestoreAccess(const TempDir& dir) {
    chmod(dir.path().c_str(), 0755);
    chmod(dir.StoreFile().c_str(), 0644);
}

// Three frames of play: a completed level with a big frame of records, then a coin change and a
// new spot record.
void PlayThreeFrames(PrefStore& store, ChildChecks& checks) {
    store.SetInt("CURRENT_LEVEL", 4);
    for (int i = 0; i < 12; ++i)
        store.SetString("BIG_" + ToText(i), std::string(4000, static_cast<char>('a' + i)));
    CHILD_EXPECT(checks, !store.Commit());
    store.SetFloat("CONSUMABLE_coins_UNITS", 262.5f);
    CHILD_EXPECT(checks, !store.Commit());
    store.SetString("SPOT_1HOUSE", "3,House_2,0,-1");
    CHILD_EXPECT(checks, !store.Commit());
}

// In each outage: a child opens the level-three store once the outage has begun and plays
// `play`; then the parent, the outage over, finds no damaged copy and hands `rows` the file's rows.
template <class Play, class Rows>
void InEachOutage(Play play, Rows rows) {
    for (const auto& outage : kOutages) {
        SCOPED_TRACE(outage.name);
        TempDir dir;
        WriteLevelThreeStore(dir, outage.afterACrash);

        const std::string failures = services_test::RunInChild([&](ChildChecks& checks) {
            engine::Log::SetEchoToStderr(false);
            LogCapture log;
            CHILD_EXPECT(checks, outage.start(dir.path()));
            auto store = PrefStore::OpenFile(dir.path());
            play(outage, dir, store, log, checks);
        });
        EXPECT_EQ(failures, "");
        RestoreAccess(dir);

        EXPECT_TRUE(DamagedCopies(dir.path()).empty());
        rows(ReadRawRows(dir.StoreFile()));
    }
}

TEST(PrefStoreUnwritable, ProgressLoadsAndTheChangesLandOnceTheStoreCanBeWrittenAgain) {
    InEachOutage(
        [](const Outage& outage, const TempDir& dir, std::unique_ptr<PrefStore>& store, const LogCapture& log,
           ChildChecks& checks) {
            CHILD_EXPECT(checks, store->IsPersistent());
            CHILD_EXPECT_EQ(checks, store->GetInt("CURRENT_LEVEL", 1), 3);
            CHILD_EXPECT_EQ(checks, store->GetString("SPOT_0HOUSE"), "1,House_0_Low,12.5,0");
            CHILD_EXPECT_EQ(checks, store->GetFloat("CONSUMABLE_coins_UNITS"), 250.f);

            PlayThreeFrames(*store, checks);
            CHILD_EXPECT_EQ(checks, store->GetInt("CURRENT_LEVEL"), 4);  // the running game keeps them
            // Said once, naming the file, however many frames fail.
            CHILD_EXPECT_EQ(checks, log.ErrorCount(), 1);
            CHILD_EXPECT(checks, log.ContainsSubstring(dir.StoreFile().string()));

            CHILD_EXPECT(checks, outage.end(dir.path()));
            CHILD_EXPECT(checks, store->Commit());
            CHILD_EXPECT(checks, !store->HasPendingChanges());
            CHILD_EXPECT_EQ(checks, log.ErrorCount(), 1);
            store.reset();
            CHILD_EXPECT_EQ(checks, log.ErrorCount(), 1);  // nothing left to report at quit
        },
        [](auto rows) {
            EXPECT_EQ(rows["CURRENT_LEVEL"].value, "4");
            EXPECT_EQ(rows["CONSUMABLE_coins_UNITS"].value, "262.5");
            EXPECT_EQ(rows["SPOT_0HOUSE"].value, "1,House_0_Low,12.5,0");
            EXPECT_EQ(rows["SPOT_1HOUSE"].value, "3,House_2,0,-1");
            EXPECT_TRUE(rows["BIG_11"].value == std::string(4000, 'l'));
            EXPECT_EQ(rows.count("2_0_2"), 1u);
            EXPECT_EQ(rows.size(), 19u);
        });
}

TEST(PrefStoreUnwritable, QuitSaysHowManyChangesCouldNotBeSavedAndTheFileKeepsItsProgress) {
    InEachOutage(
        [](const Outage&, const TempDir& dir, std::unique_ptr<PrefStore>& store, const LogCapture& log,
           ChildChecks& checks) {
            PlayThreeFrames(*store, checks);
            store->DeleteKey("2_0_1");
            store->SetInt("CURRENT_LEVEL", 5);  // a key changed twice is one change
            CHILD_EXPECT(checks, !store->Commit());
            store.reset();
            // 12 records, the level, the coins, a spot record and a deletion.
            CHILD_EXPECT_EQ(checks, log.ErrorCount(), 2);
            CHILD_EXPECT(checks, log.ContainsSubstring("16 changes could not be saved to " +
                                                       dir.StoreFile().string()));
        },
        [](auto rows) {
            EXPECT_EQ(rows["CURRENT_LEVEL"].value, "3");
            EXPECT_EQ(rows.count("2_0_1"), 1u);
            EXPECT_EQ(rows.size(), 6u);
        });
}

TEST(PrefStoreUnwritable, AStoreThatCannotBeReadIsLeftAsItIsAndNothingIsWrittenOverIt) {
    TempDir dir;
    WriteLevelThreeStore(dir, false);
    const std::string before = ReadFileBytes(dir.StoreFile());

    const std::string failures = services_test::RunInChild([&](ChildChecks& checks) {
        engine::Log::SetEchoToStderr(false);
        LogCapture log;
        CHILD_EXPECT(checks, chmod(dir.StoreFile().c_str(), 0) == 0);
        auto store = PrefStore::OpenFile(dir.path());
        CHILD_EXPECT(checks, !store->IsPersistent());
        CHILD_EXPECT(checks, log.ContainsSubstring(dir.StoreFile().string()));
        const int openErrors = log.ErrorCount();
        CHILD_EXPECT(checks, openErrors >= 1);
        // The game runs from level 1 in memory; once the file is readable again, this run's
        // progress must not be mixed into the saved one.
        CHILD_EXPECT_EQ(checks, store->GetInt("CURRENT_LEVEL", 1), 1);
        store->SetInt("CURRENT_LEVEL", 2);
        store->Commit();
        CHILD_EXPECT(checks, chmod(dir.StoreFile().c_str(), 0644) == 0);
        store->Commit();
        store.reset();
        CHILD_EXPECT_EQ(checks, log.ErrorCount(), openErrors + 1);
        CHILD_EXPECT(checks, log.ContainsSubstring("1 change could not be saved"));
    });
    EXPECT_EQ(failures, "");
    RestoreAccess(dir);

    EXPECT_TRUE(DamagedCopies(dir.path()).empty());
    EXPECT_TRUE(ReadFileBytes(dir.StoreFile()) == before);
}

TEST(PrefStoreUnwritable, NoStoreYetInAReadOnlyDirIsCreatedOnceTheDirCanBeWritten) {
    TempDir dir;
    ASSERT_TRUE(services_test::HandToChildUser(dir.path()));
    const std::string failures = services_test::RunInChild([&](ChildChecks& checks) {
        engine::Log::SetEchoToStderr(false);
        LogCapture log;
        CHILD_EXPECT(checks, chmod(dir.path().c_str(), 0555) == 0);
        auto store = PrefStore::OpenFile(dir.path());
        CHILD_EXPECT(checks, store->IsPersistent());
        store->SetInt("CURRENT_LEVEL", 2);
        CHILD_EXPECT(checks, !store->Commit());
        CHILD_EXPECT(checks, !store->Commit());
        CHILD_EXPECT_EQ(checks, log.ErrorCount(), 1);
        CHILD_EXPECT(checks, chmod(dir.path().c_str(), 0755) == 0);
        CHILD_EXPECT(checks, store->Commit());
    });
    EXPECT_EQ(failures, "");
    RestoreAccess(dir);
    EXPECT_EQ(ReadRawRows(dir.StoreFile())["CURRENT_LEVEL"].value, "2");
}

}  // namespace
