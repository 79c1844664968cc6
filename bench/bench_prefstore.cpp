// Preference store costs: committing a frame of 1,000 changed keys, and reading a key.
// Budgets checked after the benchmarks run (exit 1 when one is missed):
//   - reading a key (int, float, short text, missing key, HasKey) allocates nothing;
//   - a Commit with nothing changed runs no SQLite statement and leaves the files untouched;
//   - a frame of 1,000 changed keys commits within kCommitBudgetMs (one transaction, one sync).
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/services/pref_store.h"
#include "support/budget_main.h"
#include "support/counting_allocator.h"
#include "support/scratch_dir.h"

using bench::AllocationCount;

namespace {

using engine::PrefStore;
using engine::ToText;

// The benchmark names and the printed budget texts spell out 1000, so a change here has to be
// carried into them by hand.
constexpr int kFrameKeys = 1000;
constexpr double kCommitBudgetMs = 100.0;

// One directory per store, named after this program.
struct ScratchDir : bench::ScratchDir {
    ScratchDir() : bench::ScratchDir("bench-prefstore") {}
};

// Keys shaped like the game's: customization keys, spot records, balances.
std::vector<std::string> FrameKeys() {
    // The three parts count like digits, so no two indexes share a key: i = 0 gives "1_0_0", i =
    // 344 gives "12_1_4" and the last, i = 999, gives "34_0_9". The HasKey reads rely on "12_1_4"
    // being among them.
    std::vector<std::string> keys;
    for (int i = 0; i < kFrameKeys; ++i)
        keys.push_back(ToText(i / 30 + 1) + "_" + ToText(i / 10 % 3) + "_" + ToText(i % 10));
    return keys;
}

// Every value depends on the frame number, so a new number changes all the keys and a repeated one
// changes none. The commit benchmarks use the first case, the idle check the second. For 1000 keys
// the mix is 100 strings, 100 floats and 800 ints, and a key keeps its type from frame to frame
// because the type follows from its index.
void WriteFrame(PrefStore& store, const std::vector<std::string>& keys, int frame) {
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i % 10 == 0)
            store.SetString(keys[i], ToText(frame) + ",House_2_Low," + ToText(frame * 0.5f) + ",1");
        else if (i % 10 == 1)
            store.SetFloat(keys[i], static_cast<float>(frame) + 0.25f);
        else
            store.SetInt(keys[i], frame);
    }
}

// A store of the frame keys plus the usual fixed ones.
std::unique_ptr<PrefStore> FilledStore(const std::filesystem::path& dir) {
    // The keys are written as frame 1, so callers that want a changed frame start at 2. The commit
    // at the end leaves nothing pending, which keeps set-up work out of the caller's first
    // measured commit.
    auto store = PrefStore::OpenFile(dir);
    WriteFrame(*store, FrameKeys(), 1);
    store->SetInt("CURRENT_LEVEL", 12);
    store->SetFloat("CONSUMABLE_coins_UNITS", 1234.5f);
    store->SetString("APPLICATION_QUIT_PAUSE_TIME", "12/23/2026 06:00:00");
    store->SetString("SPOT_0HOUSE", "3,House_2,0,-1");
    store->Commit();
    return store;
}

void BM_CommitFrameOf1000Keys(benchmark::State& state) {
    // Declared before the store, so it is destroyed after it: the directory object outlives the
    // store that has files open in it.
    ScratchDir dir;
    auto store = FilledStore(dir.path);
    const auto keys = FrameKeys();
    int frame = 2;
    for (auto _ : state) {
        // Building the texts and setting the keys happens with the clock stopped, so only the
        // commit is timed. The frame number moves on each time, since a repeated frame would leave
        // the commit nothing to write.
        state.PauseTiming();
        WriteFrame(*store, keys, frame++);
        state.ResumeTiming();
        if (!store->Commit()) state.SkipWithError("commit failed");
    }
    state.SetItemsProcessed(state.iterations() * kFrameKeys);
}
BENCHMARK(BM_CommitFrameOf1000Keys)->Unit(benchmark::kMillisecond);

// The same work as the benchmark above without the pause, so the time also covers formatting the
// values and setting the keys. The gap between the two results is roughly the cost of the writes.
void BM_WriteAndCommitFrameOf1000Keys(benchmark::State& state) {
    ScratchDir dir;
    auto store = FilledStore(dir.path);
    const auto keys = FrameKeys();
    int frame = 2;
    for (auto _ : state) {
        WriteFrame(*store, keys, frame++);
        if (!store->Commit()) state.SkipWithError("commit failed");
    }
}
BENCHMARK(BM_WriteAndCommitFrameOf1000Keys)->Unit(benchmark::kMillisecond);

// Runs one kind of read against a filled store. The read is passed in as a callable taking a const
// store, and its result goes through DoNotOptimize so that the compiler can't drop the call.
template <typename Read>
void ReadBenchmark(benchmark::State& state, Read read) {
    ScratchDir dir;
    auto store = FilledStore(dir.path);
    // Starts after the store is filled, so the set-up's allocations are not counted.
    AllocationCount count;
    for (auto _ : state) benchmark::DoNotOptimize(read(*store));
    // A plain counter is neither averaged nor turned into a rate: the figure is the total over the
    // whole loop, not per read.
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(count.made()));
}

void BM_GetInt(benchmark::State& state) {
    ReadBenchmark(state, [](const PrefStore& s) { return s.GetInt("CURRENT_LEVEL", 1); });
}
BENCHMARK(BM_GetInt);

void BM_GetFloat(benchmark::State& state) {
    ReadBenchmark(state, [](const PrefStore& s) { return s.GetFloat("CONSUMABLE_coins_UNITS", 150.f); });
}
BENCHMARK(BM_GetFloat);

void BM_GetStringShort(benchmark::State& state) {
    ReadBenchmark(state, [](const PrefStore& s) { return s.GetString("SPOT_0HOUSE").size(); });
}
BENCHMARK(BM_GetStringShort);

void BM_GetMissingKey(benchmark::State& state) {
    // No generated key has this fourth part, so the lookup misses and the default is returned.
    ReadBenchmark(state, [](const PrefStore& s) { return s.GetInt("7_2_9_NOT_THERE", -1); });
}
BENCHMARK(BM_GetMissingKey);

void BM_HasKey(benchmark::State& state) {
    ReadBenchmark(state, [](const PrefStore& s) { return s.HasKey("12_1_4"); });
}
BENCHMARK(BM_HasKey);

void BM_CommitNothingChanged(benchmark::State& state) {
    ScratchDir dir;
    auto store = FilledStore(dir.path);
    for (auto _ : state) benchmark::DoNotOptimize(store->Commit());
}
BENCHMARK(BM_CommitNothingChanged);

// ---- budgets ----

bool Check(bool ok, const std::string& what) {
    // Both labels are padded to the same width so the messages line up. The result is handed back
    // so that a caller can print and return in one statement.
    std::printf("%s %s\n", ok ? "[budget ok]    " : "[budget MISSED]", what.c_str());
    return ok;
}

bool ReadsAllocateNothing() {
    ScratchDir dir;
    auto store = FilledStore(dir.path);
    // A key inside a longer text: lookups take string_view, so no terminated copy may be made.
    const std::string longer = "CURRENT_LEVEL_AND_MORE";
    // The 13 characters of CURRENT_LEVEL, followed in memory by "_AND_MORE" rather than a
    // terminator. A lookup that needed a C string would have to copy the key.
    const std::string_view inner = std::string_view(longer).substr(0, 13);
    // Takes in every result and is handed to DoNotOptimize after the loop, so the reads can't be
    // optimized away.
    long long sink = 0;
    AllocationCount count;
    for (int i = 0; i < 100000; ++i) {
        sink += store->GetInt("CURRENT_LEVEL", 1);
        sink += store->GetInt(inner);
        sink += static_cast<long long>(store->GetFloat("CONSUMABLE_coins_UNITS", 150.f));
        sink += static_cast<long long>(store->GetString("SPOT_0HOUSE").size());  // fits the small buffer
        sink += store->GetInt("7_2_9_NOT_THERE", -1);
        sink += store->HasKey("12_1_4");
    }
    // Read before the message is put together, because building that string may itself allocate.
    // Six reads in each of 100000 rounds make the 600000 in the text.
    const long long made = count.made();
    benchmark::DoNotOptimize(sink);
    return Check(made == 0, "600000 reads made " + ToText(made) + " allocations (budget 0)");
}

struct FileState {
    bool exists;
    off_t size;
    long long mtimeNs;
    bool operator==(const FileState&) const = default;
};

// A file that can't be examined gives the same all-zero state each time, so a file absent both
// before and after compares as unchanged, while one that appears in between compares as different.
FileState Stat(const std::filesystem::path& file) {
    struct stat st {};
    if (stat(file.c_str(), &st) != 0) return {false, 0, 0};
    // Whole nanoseconds, so a rewrite that keeps the size can still show in the time.
    return {true, st.st_size, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
}

bool IdleCommitTouchesNothing() {
    ScratchDir dir;
    auto store = FilledStore(dir.path);
    const auto keys = FrameKeys();
    const auto db = dir.path / "prefs.sqlite3";
    const auto wal = dir.path / "prefs.sqlite3-wal";
    // The baselines are taken after FilledStore has committed, so neither its statements nor its
    // file writes are charged to the idle commits.
    const auto statements = store->StatementsRun();
    const FileState dbBefore = Stat(db), walBefore = Stat(wal);
    bool ok = true;
    for (int i = 0; i < 1000; ++i) {
        WriteFrame(*store, keys, 1);  // the values the keys already hold
        // Commit stands first so that it still runs after an earlier failure; the other way round,
        // the short circuit would skip it.
        ok = store->Commit() && ok;
    }
    const auto ran = store->StatementsRun() - statements;
    const bool untouched = Stat(db) == dbBefore && Stat(wal) == walBefore;
    return Check(ok && ran == 0 && untouched,
                 "1000 commits with no change ran " + ToText(static_cast<long long>(ran)) +
                     " statements, files " + (untouched ? "untouched" : "CHANGED") +
                     " (budget 0, untouched)");
}

// Reported, not budgeted: a commit that writes rows goes through SQLite, which allocates (its
// statement execution and WAL bookkeeping); a frame that changes nothing never gets there.
void ReportCommitAllocations() {
    ScratchDir dir;
    auto store = FilledStore(dir.path);
    for (int i = 0; i < 10; ++i) {  // warm: statements prepared, cache filled
        store->SetInt("CURRENT_LEVEL", 100 + i);
        store->Commit();
    }
    constexpr int kCommits = 100;
    long long writes = 0, commits = 0;
    // Writes and commits are counted by separate counters, the first ending with its block before
    // the second begins. The warm-up leaves the key at 109 and this loop writes 0 to 99, so every
    // commit has one real change.
    for (int i = 0; i < kCommits; ++i) {
        {
            AllocationCount count;
            store->SetInt("CURRENT_LEVEL", i);
            writes += count.made();
        }
        AllocationCount count;
        store->Commit();
        commits += count.made();
    }
    std::printf(
        "(reported) %d commits of one changed int key: %lld allocations in the writes, %lld in the commits\n",
        kCommits, writes, commits);
}

bool FrameCommitWithinBudget(double& medianMs) {
    ScratchDir dir;
    auto store = FilledStore(dir.path);
    const auto keys = FrameKeys();
    std::vector<double> times;
    // Fifteen frames, numbered 2 to 16, each changing all the keys. The writes come before the
    // clock starts, so only the commit is timed.
    for (int frame = 2; frame < 2 + 15; ++frame) {
        WriteFrame(*store, keys, frame);
        const auto start = std::chrono::steady_clock::now();
        if (!store->Commit()) return Check(false, "commit of a 1000-key frame failed");
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    // With 15 sorted times this is index 7, the eighth smallest. A median keeps a few slow syncs
    // from deciding the result.
    medianMs = times[times.size() / 2];
    char text[128];
    std::snprintf(text, sizeof text, "1000-key frame commit median %.2f ms (budget %.0f ms)", medianMs,
                  kCommitBudgetMs);
    return Check(medianMs <= kCommitBudgetMs, text);
}

}  // namespace

bool CheckBudgets() {
    double medianMs = 0;
    bool ok = ReadsAllocateNothing();
    // The check is called before ok is consulted, so a missed budget doesn't keep the later ones
    // from running and printing.
    ok = IdleCommitTouchesNothing() && ok;
    ok = FrameCommitWithinBudget(medianMs) && ok;
    ReportCommitAllocations();
    return ok;
}

int main(int argc, char** argv) {
    return bench::RunBenchmarksThenBudgets(argc, argv, CheckBudgets);
}
