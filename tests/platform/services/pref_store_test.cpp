#include "platform/services/pref_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <limits>

#include "platform/core/log.h"
#include "support/counting_allocator.h"
#include "tests/platform/services/store_test_support.h"

namespace {

using engine::LogCapture;
using engine::PrefStore;
using Kind = PrefStore::Kind;
using services_test::ExecRaw;
using services_test::RawRow;
using services_test::ReadRawRows;
using services_test::TempDir;

void Put(PrefStore& store, const std::string& key, const PrefStore::Value& value) {
    if (auto* i = std::get_if<int>(&value)) store.SetInt(key, *i);
    if (auto* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
    if (auto* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
}

// Reads with the getter of the value's kind and a default that differs from the value.
PrefStore::Value Get(const PrefStore& store, const std::string& key, Kind kind) {
    switch (kind) {
        case Kind::Int:
            return store.GetInt(key, 12345);
        case Kind::Float:
            return store.GetFloat(key, 12345.f);
        case Kind::Text:
            return store.GetString(key, "default");
    }
    return {};
}

struct RoundTripCase {
    std::string key;
    PrefStore::Value value;
    std::string text;     // Entry::value
    std::string sqlType;  // typeof(value) in the file
};

const RoundTripCase kRoundTrips[] = {
    {"CURRENT_LEVEL", 3, "3", "integer"},
    {"NEGATIVE", -17, "-17", "integer"},
    {"INT_MAX", INT_MAX, "2147483647", "integer"},
    {"INT_MIN", INT_MIN, "-2147483648", "integer"},
    {"CONSUMABLE_coins_UNITS", 2.5f, "2.5", "real"},
    {"THIRD", 0.3333333f, "0.3333333", "real"},
    {"BIG_FLOAT", 123456789.f, "1.234568e+08", "real"},
    {"NEG_ZERO", -0.f, "-0", "real"},
    {"SPOT_0HOUSE", std::string("3,House_2,0,-1"), "3,House_2,0,-1", "text"},
    {"EMPTY_TEXT", std::string(), "", "text"},
    {"QUOTED", std::string("say \"hi\"\nnext line\ttab"), "say \"hi\"\nnext line\ttab", "text"},
    {"UNICODE", std::string("Zo\xc3\xab \xe2\x82\xac"), "Zo\xc3\xab \xe2\x82\xac", "text"},
    {"", 7, "7", "integer"},  // the empty key is a key like any other
};

void ExpectHolds(const PrefStore& store, const RoundTripCase& c) {
    SCOPED_TRACE("key \"" + c.key + "\"");
    const auto kind = static_cast<Kind>(c.value.index());
    const auto read = Get(store, c.key, kind);
    if (auto* f = std::get_if<float>(&c.value)) {  // -0 must stay -0
        EXPECT_EQ(std::signbit(*f), std::signbit(std::get<float>(read)));
    }
    EXPECT_EQ(read, c.value);
    auto entry = store.Find(c.key);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->kind, kind);
    EXPECT_EQ(entry->value, c.text);
}

TEST(PrefStoreValues, RoundTripInMemoryOnDiskAndAfterReopen) {
    TempDir dir;
    auto memory = PrefStore::InMemory();
    auto store = PrefStore::OpenFile(dir.path());
    ASSERT_TRUE(store->IsPersistent());
    for (const auto& c : kRoundTrips) {
        Put(*memory, c.key, c.value);
        Put(*store, c.key, c.value);
    }
    for (const auto& c : kRoundTrips) {
        ExpectHolds(*memory, c);
        ExpectHolds(*store, c);
    }
    ASSERT_TRUE(store->Commit());
    auto rows = ReadRawRows(dir.StoreFile());
    for (const auto& c : kRoundTrips) {
        SCOPED_TRACE("raw row of \"" + c.key + "\"");
        ASSERT_EQ(rows.count(c.key), 1u);
        EXPECT_EQ(rows[c.key].kind, PrefStore::KindName(static_cast<Kind>(c.value.index())));
        EXPECT_EQ(rows[c.key].type, c.sqlType);  // floats are stored as numbers, not as text
    }
    store.reset();
    auto reopened = PrefStore::OpenFile(dir.path());
    for (const auto& c : kRoundTrips) ExpectHolds(*reopened, c);
    EXPECT_EQ(reopened->List().size(), std::size(kRoundTrips));
}

// A street's records are texts rewritten every vault tick, now and then with a longer number. A
// held text has room to grow, whether it was read from the file or first written in this run, so
// its first longer rewrites do not reallocate it.
TEST(PrefStoreValues, AHeldTextGrowsWithoutAllocating) {
#ifdef TINTTOWN_NO_ALLOCATION_COUNT
    GTEST_SKIP() << "allocations are not counted under the sanitizers";
#else
    struct Case {
        std::string stored, rewritten;
    };
    const Case cases[] = {
        {"3,House_2,0,-1", "3,House_2,0,12.75"},                // from the short-text buffer to the heap
        {"12,House_4_Low,0,-1", "12,House_4_Low,1234.567,-1"},  // a vault's first seven digits
        {std::string(40, 'v'), std::string(60, 'w')},           // half again as long
    };
    const std::string origins[] = {"FILE_", "RUN_"};
    auto key = [](const std::string& origin, size_t i) { return origin + std::to_string(i); };
    TempDir dir;
    {
        auto store = PrefStore::OpenFile(dir.path());
        for (size_t i = 0; i < std::size(cases); ++i) store->SetString(key("FILE_", i), cases[i].stored);
    }
    auto store = PrefStore::OpenFile(dir.path());
    for (size_t i = 0; i < std::size(cases); ++i) {
        store->SetString(key("RUN_", i), cases[i].stored);
        // A first change of the same length: the key's change is remembered from here on.
        std::string same = cases[i].stored;
        same.back() = same.back() == 'x' ? 'y' : 'x';
        store->SetString(key("FILE_", i), same);
    }
    ASSERT_TRUE(store->Commit());
    for (const std::string& origin : origins)
        for (size_t i = 0; i < std::size(cases); ++i) {
            bench::AllocationCount count;
            store->SetString(key(origin, i), cases[i].rewritten);
            EXPECT_EQ(count.made(), 0) << key(origin, i);
            EXPECT_EQ(store->GetString(key(origin, i)), cases[i].rewritten);
        }
#endif
}

// The first round of vault ticks after a start lengthens every street record (its vault from "0"
// to seven digits), and the file's pages split under it; a commit of such a round takes the new
// pages' cache memory from what the store set aside when it opened.
TEST(PrefStoreCommit, ACommitThatGrowsTheFileAllocatesNothing) {
#ifdef TINTTOWN_NO_ALLOCATION_COUNT
    GTEST_SKIP() << "allocations are not counted under the sanitizers";
#else
    constexpr int kRecords = 1000;
    auto record = [](int i, const char* vault) {
        return std::to_string(i) + ",House_" + std::to_string(i % 7) + "_Low," + vault + ",-1";
    };
    TempDir dir;
    {
        auto store = PrefStore::OpenFile(dir.path());
        for (int i = 0; i < kRecords; ++i)
            store->SetString("SPOT_" + std::to_string(i) + "HOUSE", record(i, "0"));
    }
    auto store = PrefStore::OpenFile(dir.path());
    std::vector<std::string> keys, grown;
    for (int i = 0; i < kRecords; ++i) {
        keys.push_back("SPOT_" + std::to_string(i) + "HOUSE");
        grown.push_back(record(i, "1234.567"));
        store->SetString(keys.back(), record(i, "1"));  // same length: the commit's own lists settle
    }
    ASSERT_TRUE(store->Commit());
    for (int i = 0; i < kRecords; ++i) store->SetString(keys[size_t(i)], grown[size_t(i)]);
    long long made = 0;
    {
        bench::AllocationCount count;
        ASSERT_TRUE(store->Commit());
        made = count.made();
    }
    EXPECT_EQ(made, 0);
    store->WaitForDisk();
    store.reset();
    auto reopened = PrefStore::OpenFile(dir.path());
    EXPECT_EQ(reopened->GetString(keys.back()), grown.back());
#endif
}

TEST(PrefStoreValues, MissingKeyReadsTheDefaultWithoutComplaint) {
    LogCapture log;
    auto store = PrefStore::InMemory();
    EXPECT_EQ(store->GetInt("CURRENT_LEVEL", 1), 1);
    EXPECT_EQ(store->GetInt("CURRENT_LEVEL"), 0);
    EXPECT_EQ(store->GetFloat("CONSUMABLE_coins_UNITS", 150.f), 150.f);
    EXPECT_EQ(store->GetString("SPOT_0HOUSE"), "");
    EXPECT_EQ(store->GetString("X_SKIN", "Brick"), "Brick");
    EXPECT_FALSE(store->HasKey("CURRENT_LEVEL"));
    EXPECT_FALSE(store->Find("CURRENT_LEVEL").has_value());
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(PrefStoreValues, KindMismatchReadsTheDefaultWithAnErrorLine) {
    const PrefStore::Value written[] = {5, 2.5f, std::string("text")};
    for (const auto& value : written) {
        for (Kind readAs : {Kind::Int, Kind::Float, Kind::Text}) {
            if (static_cast<size_t>(readAs) == value.index()) continue;
            if (readAs == Kind::Float && value.index() == 0) continue;  // the same number: below
            SCOPED_TRACE(std::string("written ") + PrefStore::KindName(static_cast<Kind>(value.index())) +
                         ", read as " + PrefStore::KindName(readAs));
            auto store = PrefStore::InMemory();
            Put(*store, "KEY", value);
            LogCapture log;
            const auto read = Get(*store, "KEY", readAs);
            EXPECT_EQ(read, Get(*PrefStore::InMemory(), "KEY", readAs));  // the default
            ASSERT_EQ(log.ErrorCount(), 1);
            EXPECT_NE(log.Lines()[0].text.find("\"KEY\""), std::string::npos) << log.Lines()[0].text;
            // The value itself is untouched.
            EXPECT_EQ(Get(*store, "KEY", static_cast<Kind>(value.index())), value);
        }
    }
}

// A number kept as another kind (a hand edit, an older build) is that number: read as it, said
// once, and stored back in the kind it is read as. What is no such number reads as the default.
TEST(PrefStoreValues, ANumberOfAnotherKindReadsAsThatNumberAndIsStoredBackInItsKind) {
    const struct {
        PrefStore::Value written;
        Kind readAs;
        PrefStore::Value read;  // the default (12345) when it is no number of that kind
    } cases[] = {
        {500, Kind::Float, 500.f},
        {std::string("500"), Kind::Float, 500.f},
        {std::string("-2.25"), Kind::Float, -2.25f},
        {2.f, Kind::Int, 2},
        {std::string("7"), Kind::Int, 7},
        {2.5f, Kind::Int, 12345},
        {3e9f, Kind::Int, 12345},
        {std::string("2.5"), Kind::Int, 12345},
        {std::string("lots"), Kind::Float, 12345.f},
        {std::string("inf"), Kind::Float, 12345.f},
        {5, Kind::Text, std::string("default")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(PrefStore::ValueText(c.written) + " read as " + PrefStore::KindName(c.readAs));
        TempDir dir;
        auto store = PrefStore::OpenFile(dir.path());
        Put(*store, "KEY", c.written);
        ASSERT_TRUE(store->Commit());
        LogCapture log;
        const bool converts = c.read.index() != static_cast<size_t>(Kind::Text) &&
                              !(c.read == PrefStore::Value(12345) || c.read == PrefStore::Value(12345.f));
        for (int read = 0; read < 3; ++read) EXPECT_EQ(Get(*store, "KEY", c.readAs), c.read);
        ASSERT_EQ(log.ErrorCount(), converts ? 1 : 3) << "a conversion is said once";
        EXPECT_NE(log.Lines()[0].text.find("\"KEY\""), std::string::npos) << log.Lines()[0].text;
        ASSERT_TRUE(store->Commit());
        const RawRow row = ReadRawRows(dir.StoreFile())["KEY"];
        EXPECT_EQ(row.kind, PrefStore::KindName(static_cast<Kind>((converts ? c.read : c.written).index())));
    }
}

TEST(PrefStoreValues, WritingAnotherKindReplacesTheKind) {
    TempDir dir;
    auto store = PrefStore::OpenFile(dir.path());
    store->SetInt("K", 4);
    ASSERT_TRUE(store->Commit());
    store->SetString("K", "four");
    ASSERT_TRUE(store->Commit());
    EXPECT_EQ(ReadRawRows(dir.StoreFile())["K"], (RawRow{"text", "text", "four"}));
    EXPECT_EQ(PrefStore::OpenFile(dir.path())->GetString("K"), "four");
}

TEST(PrefStoreValues, NanIsRefusedAndTheOldValueStays) {
    auto store = PrefStore::InMemory();
    store->SetFloat("CONSUMABLE_coins_UNITS", 10.f);
    LogCapture log;
    store->SetFloat("CONSUMABLE_coins_UNITS", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(store->GetFloat("CONSUMABLE_coins_UNITS"), 10.f);
    store->SetFloat("INF", std::numeric_limits<float>::infinity());  // infinity is a value SQLite keeps
    EXPECT_EQ(store->GetFloat("INF"), std::numeric_limits<float>::infinity());
}

TEST(PrefStoreValues, ListIsSortedByKeyAndFindGivesTheEntry) {
    auto store = PrefStore::InMemory();
    store->SetString("b", "two");
    store->SetFloat("c", 0.5f);
    store->SetInt("a", 1);
    auto list = store->List();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].key, "a");
    EXPECT_EQ(list[1].key, "b");
    EXPECT_EQ(list[2].key, "c");
    EXPECT_EQ(list[2].kind, Kind::Float);
    EXPECT_EQ(list[2].value, "0.5");
    store->DeleteKey("b");
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->List().size(), 2u);
}

TEST(PrefStoreCommit, UncommittedWritesAreNotInTheFileUntilCommit) {
    TempDir dir;
    auto store = PrefStore::OpenFile(dir.path());
    store->SetInt("CURRENT_LEVEL", 2);
    store->SetFloat("CONSUMABLE_coins_UNITS", 75.5f);
    EXPECT_EQ(store->GetInt("CURRENT_LEVEL"), 2);  // memory changes at once
    EXPECT_TRUE(ReadRawRows(dir.StoreFile()).empty());
    EXPECT_FALSE(PrefStore::OpenFile(dir.path())->HasKey("CURRENT_LEVEL"));

    ASSERT_TRUE(store->Commit());
    EXPECT_FALSE(store->HasPendingChanges());
    auto rows = ReadRawRows(dir.StoreFile());
    EXPECT_EQ(rows["CURRENT_LEVEL"], (RawRow{"int", "integer", "2"}));
    EXPECT_EQ(rows["CONSUMABLE_coins_UNITS"], (RawRow{"float", "real", "75.5"}));
    EXPECT_EQ(PrefStore::OpenFile(dir.path())->GetFloat("CONSUMABLE_coins_UNITS"), 75.5f);
}

TEST(PrefStoreCommit, DeletionsReachTheFile) {
    TempDir dir;
    {
        auto store = PrefStore::OpenFile(dir.path());
        for (const char* key : {"1_0_0", "1_0_1", "SPOT_0HOUSE", "CITY_OCCUPIED_SPOTS"})
            store->SetInt(key, 1);
        ASSERT_TRUE(store->Commit());
        store->DeleteKey("1_0_0");
        store->DeleteKey("NEVER_WRITTEN");
        ASSERT_TRUE(store->Commit());
    }
    auto rows = ReadRawRows(dir.StoreFile());
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows.count("1_0_0"), 0u);

    auto store = PrefStore::OpenFile(dir.path());
    store->DeleteAll();
    store->SetInt("CURRENT_LEVEL", 9);  // a write after DeleteAll in the same frame survives it
    EXPECT_TRUE(ReadRawRows(dir.StoreFile()).size() == 3u);
    ASSERT_TRUE(store->Commit());
    rows = ReadRawRows(dir.StoreFile());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows["CURRENT_LEVEL"].value, "9");
}

TEST(PrefStoreCommit, NothingChangedMeansNoStatement) {
    TempDir dir;
    auto store = PrefStore::OpenFile(dir.path());
    store->SetInt("CURRENT_LEVEL", 4);
    store->SetString("SPOT_0HOUSE", "4,House_3,0,-1");
    ASSERT_TRUE(store->Commit());
    const auto before = store->StatementsRun();
    EXPECT_TRUE(store->Commit());
    // Rewriting the values a key already holds, as the vault tick does for a full vault, is no change.
    store->SetInt("CURRENT_LEVEL", 4);
    store->SetString("SPOT_0HOUSE", "4,House_3,0,-1");
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_TRUE(store->Commit());
    EXPECT_EQ(store->StatementsRun(), before);
    store->SetInt("CURRENT_LEVEL", 5);
    EXPECT_TRUE(store->Commit());
    EXPECT_GT(store->StatementsRun(), before);
}

// A commit writes each key changed since the last commit once (begin, one statement per key,
// commit), however many keys were changed before, and a key changed again after its commit is
// written again.
TEST(PrefStoreCommit, CommitWritesOnlyTheKeysChangedSinceTheLastOne) {
    TempDir dir;
    auto store = PrefStore::OpenFile(dir.path());
    for (int i = 0; i < 200; ++i) store->SetInt("SPOT_" + std::to_string(i), i);
    ASSERT_TRUE(store->Commit());
    struct Round {
        std::vector<std::string> changed;  // set to a new value, some more than once
        std::vector<std::string> deleted;
        int statements;
    };
    const Round rounds[] = {
        {{"SPOT_3"}, {}, 3},
        {{"SPOT_3", "SPOT_3", "SPOT_150"}, {}, 4},
        {{"SPOT_7"}, {"SPOT_8", "SPOT_7"}, 4},
        {{"SPOT_9", "SPOT_10", "SPOT_9"}, {}, 4},
    };
    int value = 1000;
    for (const Round& round : rounds) {
        for (const std::string& key : round.changed) store->SetInt(key, ++value);
        for (const std::string& key : round.deleted) store->DeleteKey(key);
        const auto before = store->StatementsRun();
        ASSERT_TRUE(store->Commit());
        EXPECT_EQ(store->StatementsRun() - before, static_cast<std::uint64_t>(round.statements))
            << round.changed.front();
        EXPECT_FALSE(store->HasPendingChanges());
    }
    auto rows = ReadRawRows(dir.StoreFile());
    EXPECT_EQ(rows.size(), 198u);
    EXPECT_EQ(rows.count("SPOT_7") + rows.count("SPOT_8"), 0u);
    EXPECT_EQ(rows["SPOT_3"].value, "1003");
    EXPECT_EQ(rows["SPOT_9"].value, "1008");
    EXPECT_EQ(rows["SPOT_150"].value, "1004");
}

// Commits do not wait for the disk; a helper thread flushes them and checkpoints the journal
// once it has grown, so that frames committing big changes keep the journal at about a thousand
// pages instead of growing with every commit.
TEST(PrefStoreCommit, TheJournalIsCheckpointedOnceItHasGrown) {
    TempDir dir;
    const std::string filler(200, 'x');
    {
        auto store = PrefStore::OpenFile(dir.path());
        for (int round = 0; round < 80; ++round) {
            for (int i = 0; i < 1000; ++i)
                store->SetString("SPOT_" + std::to_string(i), std::to_string(round) + filler);
            ASSERT_TRUE(store->Commit());
            store->WaitForDisk();  // as frames are apart: the checkpoint is over before the next
        }
        std::error_code ec;
        const auto journal = std::filesystem::file_size(dir.StoreFile().string() + "-wal", ec);
        ASSERT_FALSE(ec);
        // Without checkpoints: over 80 commits of ~60 pages each, about 5000 pages.
        EXPECT_LT(journal, 2000u * 4096u);
    }
    auto store = PrefStore::OpenFile(dir.path());
    EXPECT_EQ(store->GetString("SPOT_0"), "79" + filler);
    EXPECT_EQ(store->GetString("SPOT_999"), "79" + filler);
}

TEST(PrefStoreCommit, FailedCommitKeepsTheChangesForTheNextTry) {
    TempDir dir;
    auto store = PrefStore::OpenFile(dir.path());
    store->SetInt("CURRENT_LEVEL", 1);
    ASSERT_TRUE(store->Commit());
    store->SetBusyTimeout(10);

    // Another process (the prefs command) holds the write lock.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dir.StoreFile().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("CURRENT_LEVEL", 2);
    store->SetFloat("CONSUMABLE_coins_UNITS", 40.f);
    {
        LogCapture log;
        EXPECT_FALSE(store->Commit());
        EXPECT_EQ(log.ErrorCount(), 1);
    }
    EXPECT_TRUE(store->HasPendingChanges());
    EXPECT_EQ(store->GetInt("CURRENT_LEVEL"), 2);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    LogCapture log;
    EXPECT_TRUE(store->Commit());
    EXPECT_EQ(log.ErrorCount(), 0);
    auto rows = ReadRawRows(dir.StoreFile());
    EXPECT_EQ(rows["CURRENT_LEVEL"].value, "2");
    EXPECT_EQ(rows["CONSUMABLE_coins_UNITS"].value, "40.0");
}

TEST(PrefStoreCommit, DestroyingTheStoreCommitsWhatIsPending) {
    TempDir dir;
    {
        auto store = PrefStore::OpenFile(dir.path());
        PrefStore::SetCurrent(store.get());
        store->SetString("APPLICATION_QUIT_PAUSE_TIME", "12/23/2026 06:00:00");
    }
    EXPECT_EQ(PrefStore::Current(), nullptr);  // no dangling pointer to the destroyed store
    EXPECT_EQ(PrefStore::OpenFile(dir.path())->GetString("APPLICATION_QUIT_PAUSE_TIME"),
              "12/23/2026 06:00:00");
}

TEST(PrefStoreCommit, InMemoryStoreCommitsWithoutAFile) {
    auto store = PrefStore::InMemory();
    store->SetInt("CURRENT_LEVEL", 3);
    EXPECT_TRUE(store->HasPendingChanges());
    EXPECT_TRUE(store->Commit());
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(store->FilePath().empty());
    EXPECT_EQ(store->GetInt("CURRENT_LEVEL"), 3);
}

TEST(PrefStoreFile, UnreadableRowsAreSkippedWithAnErrorAndClearedByDeleteAll) {
    TempDir dir;
    PrefStore::OpenFile(dir.path()).reset();  // creates the table
    ASSERT_TRUE(ExecRaw(dir.StoreFile(),
                        "INSERT INTO prefs VALUES('BAD_KIND', 'bool', 1), ('TOO_BIG', 'int', 10000000000),"
                        "('NULL_VALUE', 'float', NULL), ('TYPED_BY_HAND', 'int', '42'),"
                        "('FLOAT_AS_INT', 'float', 3), ('HUGE_FLOAT', 'float', 1e300)"));
    LogCapture log;
    auto store = PrefStore::OpenFile(dir.path());
    EXPECT_EQ(log.ErrorCount(), 4);
    for (const char* key : {"BAD_KIND", "TOO_BIG", "NULL_VALUE", "HUGE_FLOAT"}) {
        EXPECT_FALSE(store->HasKey(key)) << key;
        EXPECT_TRUE(log.ContainsSubstring(std::string("\"") + key + "\"")) << key;
    }
    EXPECT_EQ(store->GetInt("TYPED_BY_HAND"), 42);
    EXPECT_EQ(store->GetFloat("FLOAT_AS_INT"), 3.f);
    store->DeleteAll();
    ASSERT_TRUE(store->Commit());
    EXPECT_TRUE(ReadRawRows(dir.StoreFile()).empty());
}

}  // namespace
