#include "platform/services/sqlite_memory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <string>

#include "platform/core/size_class_pool.h"
#include "support/counting_allocator.h"

namespace {

namespace SqliteMemory = engine::SqliteMemory;

TEST(SqliteMemory, InstalledBeforeSqliteStarts) {
    EXPECT_TRUE(SqliteMemory::Installed());
}

// Sizes are rounded up to the block SQLite is given; a freed block is handed out again for the
// next request of its size, a large one is not kept. Pages and a page split's scratch space (about
// 4.3 and 9 KB) are pooled too, in quarter steps so that a cache of pages wastes little.
TEST(SqliteMemory, SmallBlocksComeBackLargeOnesGo) {
    ASSERT_TRUE(SqliteMemory::Installed());
    struct Case {
        int bytes;
        sqlite3_uint64 size;
        bool pooled;
    };
    const Case cases[] = {{1, 32, true},        {32, 32, true},       {33, 64, true},
                          {440, 512, true},     {4096, 4096, true},   {4097, 5120, true},
                          {4384, 5120, true},   {8192, 8192, true},   {9440, 10240, true},
                          {14000, 14336, true}, {16384, 16384, true}, {16385, 16400, false},
                          {70000, 70000, false}};
    for (const Case& c : cases) {
        void* p = sqlite3_malloc(c.bytes);
        ASSERT_NE(p, nullptr) << c.bytes;
        EXPECT_EQ(sqlite3_msize(p), c.size) << c.bytes;
        std::memset(p, 0x5a, static_cast<size_t>(c.bytes));
        const size_t before = SqliteMemory::PooledBlocks();
        sqlite3_free(p);
        // Under the sanitizers the pool steps aside and keeps nothing.
        const bool kept = c.pooled && !engine::kPoolsStepAside;
        EXPECT_EQ(SqliteMemory::PooledBlocks(), before + (kept ? 1 : 0)) << c.bytes;
        if (!kept) continue;
        void* again = sqlite3_malloc(c.bytes);
        EXPECT_EQ(again, p) << c.bytes;
        sqlite3_free(again);
    }
}

// Blocks set aside are handed out without the heap; a second reserve only tops the list up.
TEST(SqliteMemory, ReservedBlocksComeFromThePool) {
#ifdef TINTTOWN_NO_ALLOCATION_COUNT
    GTEST_SKIP() << "allocations are not counted under the sanitizers";
#else
    ASSERT_TRUE(SqliteMemory::Installed());
    ASSERT_EQ(sqlite3_initialize(), SQLITE_OK);  // its own start-up allocations come first
    SqliteMemory::Reserve(12000, 3);
    const size_t pooled = SqliteMemory::PooledBlocks();
    SqliteMemory::Reserve(12000, 3);
    EXPECT_EQ(SqliteMemory::PooledBlocks(), pooled);
    void* blocks[3] = {};
    long long made = 0;
    {
        bench::AllocationCount count;
        for (void*& p : blocks) p = sqlite3_malloc(11000);
        made = count.made();
    }
    EXPECT_EQ(made, 0);
    for (void* p : blocks) {
        EXPECT_NE(p, nullptr);
        EXPECT_EQ(sqlite3_msize(p), 12288u);
        sqlite3_free(p);
    }
    SqliteMemory::Reserve(70000, 1);  // over the pooled sizes: nothing is kept
    EXPECT_EQ(SqliteMemory::PooledBlocks(), pooled);
#endif
}

TEST(SqliteMemory, ReallocKeepsTheContent) {
    ASSERT_TRUE(SqliteMemory::Installed());
    char* p = static_cast<char*>(sqlite3_malloc(20));
    ASSERT_NE(p, nullptr);
    std::memcpy(p, "nineteen characters", 20);
    EXPECT_EQ(sqlite3_realloc(p, 30), p);  // still fits its block
    char* grown = static_cast<char*>(sqlite3_realloc(p, 5000));
    ASSERT_NE(grown, nullptr);
    EXPECT_STREQ(grown, "nineteen characters");
    EXPECT_GE(sqlite3_msize(grown), 5000u);
    EXPECT_EQ(sqlite3_realloc(grown, 0), nullptr);  // frees
}

// A database used through the pool reads back what it wrote.
TEST(SqliteMemory, ADatabaseRunsOnIt) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db,
                     "CREATE TABLE t(k TEXT PRIMARY KEY, v); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                     "SELECT i + 1 FROM n WHERE i < 2000) INSERT INTO t SELECT 'key' || i, "
                     "printf('%0500d', i) FROM n;",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*), sum(length(v)), max(v) FROM t", -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 2000);
    EXPECT_EQ(sqlite3_column_int(st, 1), 2000 * 500);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))),
              std::string(496, '0') + "2000");
    sqlite3_finalize(st);
    sqlite3_close(db);
    EXPECT_EQ(SqliteMemory::PooledBlocks() > 0, !engine::kPoolsStepAside);
}

}  // namespace
