// Damaged saves, played by the real program: a save of one finished level, then one value or the
// store file itself damaged as a hand edit, a disk fault or another build could leave it. Each
// case must still start and complete a level, say what was wrong on the error log, and keep
// everything that was intact: the other keys keep their values, and a store file that cannot be
// used stays where it was or is moved aside, never deleted.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <set>

#include "e2e_support.h"

using namespace e2e;

namespace {

// Plays one sound save per suite, then gives each case its own copy to damage, runs the game on it
// for one level and compares what is left with the sound save. A DamageCase holds the damage as a
// callback, mostly made by Set, Delete or RawValue, and its outcome selects the checks made after
// the run. The static base and baseline are shared by the cases of a suite, which only read them.
// The order inside the test matters: damage, snapshot, read-only lock, run, unlock, checks.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    // The temporary stream is closed at the end of the statement, so the bytes are written out
    // before the game is started.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on the store file directly, as the sqlite3 shell would.
void Sql(const fs::path& dir, const std::string& sql) {
    // The connection is closed before returning, so it holds no lock on the store when the game
    // opens it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // An EXPECT and not an ASSERT, so that a failing statement still reaches the two calls that
    // free the message and close the database. The message is null on success, which sqlite3_free
    // accepts.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// The damage is on purpose: a set may change the kind a key holds.
void Prefs(const fs::path& dir, const std::string& words) {
    const std::string forced = words.rfind("set ", 0) == 0 ? "set --force " + words.substr(4) : words;
    ASSERT_EQ(Tinttown("prefs " + forced + " --data-dir " + dir.string()).exitCode, 0) << words;
}

// A file root may still write to: immutable for the case, writable again afterwards.
struct ReadOnlyFile {
    explicit ReadOnlyFile(fs::path p) : path(std::move(p)) {
        ::chmod(path.c_str(), 0444);
        // Root may write whatever the permission bits say, so for root the mode 0444 is not enough
        // and the immutable attribute is tried too. Not every file system supports it, hence the
        // recorded result.
        if (::geteuid() == 0)
            immutable = std::system(("chattr +i '" + path.string() + "' 2>/dev/null").c_str()) == 0;
    }
    // The attribute has to go first: an immutable file refuses a change of mode, and could not be
    // deleted with its directory either.
    ~ReadOnlyFile() {
        if (immutable) std::system(("chattr -i '" + path.string() + "'").c_str());
        ::chmod(path.c_str(), 0644);
    }
    // Tells whether writes are really blocked: by the mode for an ordinary user, by the attribute
    // for root. The test skips its case when this is false.
    bool works() const { return ::geteuid() != 0 || immutable; }
    fs::path path;
    bool immutable = false;
};

// A data dir that cannot be written, files and all; root may still write, so it is made
// immutable for the case as well, and writable again afterwards.
struct ReadOnlyDir {
    explicit ReadOnlyDir(fs::path d) : dir(std::move(d)) {
        for (auto& f : fs::directory_iterator(dir)) Lock(f.path(), 0444);
        Lock(dir, 0555);
    }
    ~ReadOnlyDir() {
        for (auto it = locked.rbegin(); it != locked.rend(); ++it) {
            if (immutable) std::system(("chattr -i '" + it->string() + "'").c_str());
            ::chmod(it->c_str(), fs::is_directory(*it) ? 0755 : 0644);
        }
    }
    void Lock(const fs::path& p, mode_t mode) {
        if (!fs::is_regular_file(p) && !fs::is_directory(p)) return;
        ::chmod(p.c_str(), mode);
        locked.push_back(p);
        if (::geteuid() == 0)
            immutable = std::system(("chattr +i '" + p.string() + "' 2>/dev/null").c_str()) == 0;
    }
    bool works() const { return ::geteuid() != 0 || immutable; }
    fs::path dir;
    std::vector<fs::path> locked;
    bool immutable = false;
};

// What becomes of the save: its intact keys stay; or the store file could not be used and stays
// as it was; or it is set aside as it was and the game starts again; or (an empty file, which
// holds nothing) the game starts again in it; or what lies in the store's place is not a file and
// stays where it is, with nothing made through it.
enum class Outcome { KeysKept, FileUntouched, SetAside, Fresh, LeftInPlace };

// How the case runs the program.
struct Setting {
    bool readOnlyDir = false;
    int fileSizeBlocks = 0;  // ulimit -f, when above 0
};

struct DamageCase {
    const char* name;
    std::function<void(const fs::path& dir)> damage;
    const char* expectedLine;                // a part of the log line that tells of it
    int level;                               // the level the run completes
    std::set<std::string> damaged = {};      // keys the damage touched: not checked as intact
    std::set<std::string> leftAsItWas = {};  // damaged keys the game must not write over
    Outcome outcome = Outcome::KeysKept;
    const char* logLevel = "[error] ";  // of the expected line
    // Store files ("prefs.sqlite3-wal") the damage left that must be kept aside byte for byte, as
    // a damaged copy with the same suffix.
    std::vector<std::string> keptAside = {};
    Setting setting = {};
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of a dump
// of its bytes.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

std::string Name(const testing::TestParamInfo<DamageCase>& info) {
    return info.param.name;
}

// One finished level, one upgrade-free spot, a stored balance, and a key of the player's own.
class DamagedSave : public testing::TestWithParam<DamageCase> {
  protected:
    // Runs once for each of the two instantiations below, as each is a suite of its own, so the
    // save is played anew and baseline is assigned again.
    static void SetUpTestSuite() {
        base = new TempDir;
        ASSERT_EQ(
            Tinttown("--headless --autoplay --levels 1 --seed 3 --data-dir " + base->path.string()).exitCode,
            0);
        // A key that WrittenByPlay does not list, so the loop over baseline demands it back
        // unchanged in the KeysKept cases.
        Prefs(base->path, "set PLAYER_NOTE text keep-me");
        baseline = PrefsList(base->path);
        // The cases rest on this start: level 1 is finished, so the stored level is 2 and one spot
        // is occupied.
        ASSERT_EQ(baseline["CURRENT_LEVEL"].value, "2");
        ASSERT_EQ(baseline["CITY_OCCUPIED_SPOTS"].value, "1");
    }
    static void TearDownTestSuite() {
        delete base;
        base = nullptr;
    }
    static TempDir* base;
    static std::map<std::string, Entry> baseline;
};
TempDir* DamagedSave::base = nullptr;
std::map<std::string, Entry> DamagedSave::baseline;

// Keys a level's play writes by itself: their new values are the game's, not a loss.
bool WrittenByPlay(const std::string& key) {
    static const std::set<std::string> written = {"CURRENT_LEVEL", "CITY_OCCUPIED_SPOTS", "CITY_TOTAL_SPOTS",
                                                  "APPLICATION_QUIT_PAUSE_TIME", "CONSUMABLE_coins_UNITS"};
    // rfind with position 0 is a prefix test: SPOT_0HOUSE matches, but CITY_OCCUPIED_SPOTS does
    // not and has to be in the set.
    return written.count(key) || key.rfind("SPOT_", 0) == 0;
}

TEST_P(DamagedSave, StartsCompletesALevelReportsItAndKeepsWhatWasIntact) {
    const DamageCase& c = GetParam();
    TempDir dir;
    fs::copy(base->path, dir.path, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::remove(dir.path / "tinttown.log");
    c.damage(dir.path);
    const fs::path store = dir.path / "prefs.sqlite3";
    const auto storeType = fs::symlink_status(store).type();
    const std::string fileBefore = fs::is_regular_file(store) ? ReadFile(store) : "";
    std::map<std::string, std::string> asideBefore;
    for (auto& name : c.keptAside) asideBefore[name] = ReadFile(dir.path / name);
    auto damagedState = c.outcome == Outcome::KeysKept && c.keptAside.empty()
                            ? PrefsList(dir.path)
                            : std::map<std::string, Entry>{};
    std::unique_ptr<ReadOnlyFile> readOnly;
    if (std::string(c.name) == "ReadOnlyStore") {
        readOnly = std::make_unique<ReadOnlyFile>(store);
        if (!readOnly->works()) GTEST_SKIP() << "cannot make a file read-only for root here";
    }
    std::unique_ptr<ReadOnlyDir> readOnlyDir;
    if (c.setting.readOnlyDir) {
        readOnlyDir = std::make_unique<ReadOnlyDir>(dir.path);
        if (!readOnlyDir->works()) GTEST_SKIP() << "cannot make a dir read-only for root here";
    }

    TempDir logs;  // beside the data dir, which may not be writable
    const std::string limit =
        c.setting.fileSizeBlocks > 0 ? "ulimit -f " + std::to_string(c.setting.fileSizeBlocks) + " && " : "";
    auto ran =
        testsupport::RunProcess(limit + "exec " + std::string(TINTTOWN_BIN) +
                                " --headless --autoplay --levels 1 --seed 4 --seconds 600 --data-dir " +
                                dir.path.string() + " 2>" + (logs.path / "stderr.txt").string());
    RunResult run{ran.exitCode, std::move(ran.out)};
    const std::string err = ReadFile(logs.path / "stderr.txt");
    EXPECT_EQ(run.exitCode, 0) << run.out << err.substr(0, 3000);
    EXPECT_NE(run.out.find("level " + std::to_string(c.level) + " complete"), std::string::npos) << run.out;
    bool reported = false;
    for (size_t at = err.find(c.logLevel); at != std::string::npos; at = err.find(c.logLevel, at + 1))
        reported |= err.substr(at, err.find('\n', at) - at).find(c.expectedLine) != std::string::npos;
    EXPECT_TRUE(reported) << "no " << c.logLevel << "line with \"" << c.expectedLine << "\":\n"
                          << err.substr(0, 3000);
    readOnly.reset();
    readOnlyDir.reset();

    for (auto& [name, bytes] : asideBefore) {
        const std::string suffix = name.substr(std::string("prefs.sqlite3").size());
        bool kept = false;
        for (auto& f : fs::directory_iterator(dir.path)) {
            const std::string n = f.path().filename().string();
            if (n.rfind("prefs.sqlite3.damaged-", 0) == 0 && n.size() > suffix.size() &&
                n.substr(n.size() - suffix.size()) == suffix)
                kept |= ReadFile(f.path()) == bytes;
        }
        EXPECT_TRUE(kept) << name << " is not kept aside as it was";
    }

    switch (c.outcome) {
        case Outcome::LeftInPlace:
            EXPECT_EQ(fs::symlink_status(store).type(), storeType) << "what lay there was moved or replaced";
            if (fs::is_symlink(store)) {
                EXPECT_FALSE(fs::exists(fs::read_symlink(store))) << "a store was made through the link";
            }
            return;
        case Outcome::FileUntouched:
            if (fs::is_directory(store))
                EXPECT_TRUE(fs::exists(store / "inside.txt")) << "the directory was emptied";
            else
                EXPECT_EQ(ReadFile(store), fileBefore) << "a store file that could not be used was changed";
            return;
        case Outcome::SetAside: {
            bool kept = false;
            for (auto& f : fs::directory_iterator(dir.path))
                if (f.path().filename().string().rfind("prefs.sqlite3.damaged-", 0) == 0 &&
                    f.path().string().find("-wal") == std::string::npos)
                    kept |= ReadFile(f.path()) == fileBefore;
            EXPECT_TRUE(kept) << "the damaged file is not kept aside as it was";
        }
            [[fallthrough]];
        case Outcome::Fresh:
            EXPECT_EQ(PrefsList(dir.path)["CURRENT_LEVEL"].value, "2") << "a fresh store after level 1";
            return;
        case Outcome::KeysKept:
            break;
    }
    auto after = PrefsList(dir.path);
    for (auto& [key, entry] : baseline) {
        if (c.damaged.count(key) || WrittenByPlay(key)) continue;
        ASSERT_TRUE(after.count(key)) << key << " was deleted";
        EXPECT_EQ(after[key].kind, entry.kind) << key;
        EXPECT_EQ(after[key].value, entry.value) << key << " was overwritten";
    }
    for (auto& key : c.leftAsItWas) {
        EXPECT_EQ(after[key].kind, damagedState[key].kind) << key;
        EXPECT_EQ(after[key].value, damagedState[key].value) << key << " was written over";
    }
    if (!c.damaged.count("SPOT_0HOUSE")) {
        EXPECT_EQ(after["SPOT_0HOUSE"].value.substr(0, 2), "1,") << "the first house stays on its spot";
    }
    EXPECT_EQ(after["CURRENT_LEVEL"].value, std::to_string(c.level + 1));
}

// Captures the words by value, because the returned callback runs much later, inside the test,
// when the argument is gone. Delete and RawValue do the same.
auto Set(std::string words) {
    return [words](const fs::path& dir) { Prefs(dir, "set " + words); };
}
auto Delete(std::string key) {
    return [key](const fs::path& dir) { Prefs(dir, "delete " + key); };
}
// Writes the row past the program's own prefs command, for values such as an int of 99999999999 or
// the kind blob. sqlValue is pasted in as an SQL expression, so the caller quotes it where needed:
// 'nan' is a text, while 9e999 is a number too large for a double, which SQLite reads as infinity.
auto RawValue(std::string key, std::string kind, std::string sqlValue) {
    return [=](const fs::path& dir) {
        Sql(dir, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES('" + key + "', '" + kind + "', " +
                     sqlValue + ")");
    };
}

const char* kLevel = "CURRENT_LEVEL";
const char* kSpot0 = "SPOT_0HOUSE";
// With one house stored, the level worked out is 2 whatever the broken value was, from 0 to
// 2147483647.
const char* kWorkedOut = "worked out from the stored houses";
const char* kBalance = "is not a number of units";
const char* kQuitTime = "the stored quit time";
const char* kQuitKey = "APPLICATION_QUIT_PAUSE_TIME";

INSTANTIATE_TEST_SUITE_P(
    Values, DamagedSave,
    testing::Values(
        DamageCase{"LevelAsText", Set("CURRENT_LEVEL text two"), kWorkedOut, 2, {kLevel}},
        DamageCase{"LevelEmptyText", Set("CURRENT_LEVEL text ''"), kWorkedOut, 2, {kLevel}},
        DamageCase{"LevelAsFloat", Set("CURRENT_LEVEL float 2.5"), kWorkedOut, 2, {kLevel}},
        DamageCase{"LevelHuge", RawValue(kLevel, "int", "99999999999"), kWorkedOut, 2, {kLevel}},
        DamageCase{"LevelHugeText", Set("CURRENT_LEVEL text 99999999999999999999"), kWorkedOut, 2, {kLevel}},
        DamageCase{"LevelPath", Set("CURRENT_LEVEL text ../../etc/passwd"), kWorkedOut, 2, {kLevel}},
        DamageCase{"LevelDeleted", Delete(kLevel), "CURRENT_LEVEL is missing", 2, {kLevel}},
        DamageCase{"LevelZero", Set("CURRENT_LEVEL int 0"), kWorkedOut, 2, {kLevel}},
        DamageCase{"LevelMinusOne", Set("CURRENT_LEVEL int -1"), kWorkedOut, 2, {kLevel}},
        DamageCase{"LevelIntMax", Set("CURRENT_LEVEL int 2147483647"), kWorkedOut, 2, {kLevel}},
        DamageCase{"LevelIntMin", Set("CURRENT_LEVEL int -2147483648"), kWorkedOut, 2, {kLevel}},
        DamageCase{"CoinsInfinite", RawValue("CONSUMABLE_coins_UNITS", "float", "9e999"), kBalance, 2},
        DamageCase{"CoinsMinusInfinite", RawValue("CONSUMABLE_coins_UNITS", "float", "-9e999"), kBalance, 2},
        DamageCase{"CoinsNaN", RawValue("CONSUMABLE_coins_UNITS", "float", "'nan'"), "unreadable entry", 2},
        DamageCase{"CoinsNegative", Set("CONSUMABLE_coins_UNITS float -50"), kBalance, 2},
        DamageCase{"CoinsAsText", Set("CONSUMABLE_coins_UNITS text 500"), "CONSUMABLE_coins_UNITS", 2},
        DamageCase{"TutorialAsFloat", Set("TUTORIAL_SHOWN float 1"), "TUTORIAL_SHOWN", 2, {"TUTORIAL_SHOWN"}},
        DamageCase{"SpotCountAsText", Set("CITY_OCCUPIED_SPOTS text 1"), "CITY_OCCUPIED_SPOTS", 2},
        DamageCase{"SpotCountDeleted", Delete("CITY_OCCUPIED_SPOTS"), "SPOT_0HOUSE uncounted", 2},
        DamageCase{"SpotRecordAsInt", Set("SPOT_0HOUSE int 5"), kSpot0, 2, {kSpot0}, {kSpot0}},
        DamageCase{
            "SpotRecordGarbage", Set("SPOT_0HOUSE text 'x,,\x01,House'"), kSpot0, 2, {kSpot0}, {kSpot0}},
        DamageCase{"ChoiceAsText", Set("1_0_0 text blue"), "1_0_0", 2, {"1_0_0"}, {"1_0_0"}},
        DamageCase{"UnknownKind", RawValue(kLevel, "blob", "x'00ff'"), "unreadable entry", 2, {kLevel}},
        DamageCase{"SpotCountAboveTheRecords", Set("CITY_OCCUPIED_SPOTS int 4"), "SPOT_1HOUSE", 2},
        DamageCase{"SpotCountNegative", Set("CITY_OCCUPIED_SPOTS int -5"), "CITY_OCCUPIED_SPOTS = -5", 2},
        DamageCase{"QuitTimeGarbage", Set("APPLICATION_QUIT_PAUSE_TIME text yesterday"), kQuitTime, 2},
        DamageCase{"QuitTimeOutOfRange", Set("APPLICATION_QUIT_PAUSE_TIME text '13/45/2026 99:99:99'"),
                   kQuitTime, 2},
        DamageCase{"QuitTimeEmpty", Set("APPLICATION_QUIT_PAUSE_TIME text ''"), kQuitTime, 2},
        DamageCase{"QuitTimeAsInt", Set("APPLICATION_QUIT_PAUSE_TIME int 5"), kQuitKey, 2},
        DamageCase{"TotalSpotsHuge", Set("CITY_TOTAL_SPOTS int 2000000000"), "CITY_TOTAL_SPOTS = 2000000000",
                   2},
        DamageCase{"TotalSpotsNegative", Set("CITY_TOTAL_SPOTS int -1"), "CITY_TOTAL_SPOTS = -1", 2},
        DamageCase{"TotalSpotsZero", Set("CITY_TOTAL_SPOTS int 0"), "CITY_TOTAL_SPOTS = 0", 2},
        DamageCase{"UpgradeIndexHuge",
                   Set("SPOT_0HOUSE text 1,House_0_Low,0,100000"),
                   "the upgrade index 100000",
                   2,
                   {kSpot0}},
        DamageCase{"UpgradeIndex999",
                   Set("SPOT_0HOUSE text 1,House_0_Low,0,999"),
                   "the upgrade index 999",
                   2,
                   {kSpot0}},
        DamageCase{"VaultHuge",
                   Set("SPOT_0HOUSE text 1,House_0_Low,1e30,-1"),
                   "is above the house's value",
                   2,
                   {kSpot0}},
        DamageCase{"Vault99999",
                   Set("SPOT_0HOUSE text 1,House_0_Low,99999,-1"),
                   "the vault 99999 is above",
                   2,
                   {kSpot0}},
        DamageCase{"LevelBelowTheCity",
                   Set("CURRENT_LEVEL int 1"),
                   "is not past the newest house in the city",
                   2,
                   {kLevel}},
        DamageCase{"CoinsAsInt", Set("CONSUMABLE_coins_UNITS int 500"), "storing it back as a float", 2},
        // A kill between a level's end and the first tick leaves this: not damage, but healed.
        DamageCase{"RecordOfTheFullTemplate",
                   Set("SPOT_0HOUSE text 1,House_0,0,-1"),
                   "its low-detail twin",
                   2,
                   {kSpot0},
                   {},
                   Outcome::KeysKept,
                   "[info] "}),
    Name);

INSTANTIATE_TEST_SUITE_P(
    StoreFiles, DamagedSave,
    testing::Values(
        DamageCase{"TruncatedStore",
                   [](const fs::path& dir) {
                       const std::string bytes = ReadFile(dir / "prefs.sqlite3");
                       WriteFile(dir / "prefs.sqlite3", bytes.substr(0, bytes.size() / 2));
                   },
                   "is damaged",
                   1,
                   {},
                   {},
                   Outcome::SetAside},
        DamageCase{"GarbageStore",
                   [](const fs::path& dir) {
                       std::string bytes;
                       for (int i = 0; i < 8192; ++i) bytes += static_cast<char>((i * 7919) % 251);
                       WriteFile(dir / "prefs.sqlite3", bytes);
                   },
                   "is damaged",
                   1,
                   {},
                   {},
                   Outcome::SetAside},
        // Not damage: a first start killed before its first write leaves such a file.
        DamageCase{"ZeroLengthStore",
                   [](const fs::path& dir) { WriteFile(dir / "prefs.sqlite3", ""); },
                   "is empty",
                   1,
                   {},
                   {},
                   Outcome::Fresh,
                   "[info] "},
        DamageCase{"DirectoryStore",
                   [](const fs::path& dir) {
                       fs::remove(dir / "prefs.sqlite3");
                       fs::create_directory(dir / "prefs.sqlite3");
                       WriteFile(dir / "prefs.sqlite3" / "inside.txt", "mine");
                   },
                   "prefs.sqlite3",
                   1,
                   {},
                   {},
                   Outcome::FileUntouched},
        DamageCase{
            "ReadOnlyStore", [](const fs::path&) {}, "prefs.sqlite3", 2, {}, {}, Outcome::FileUntouched},
        DamageCase{"ReadOnlyDataDir",
                   [](const fs::path&) {},
                   "nothing will be saved",
                   2,
                   {},
                   {},
                   Outcome::FileUntouched,
                   "[error] ",
                   {},
                   {.readOnlyDir = true}},
        // A write past the limit fails as on a full disk; the limit is below what the store's
        // journal index needs, so the store is read without writing.
        DamageCase{"FileSizeLimit",
                   [](const fs::path&) {},
                   "prefs.sqlite3",
                   2,
                   {},
                   {},
                   Outcome::FileUntouched,
                   "[error] ",
                   {},
                   {.fileSizeBlocks = 16}},
        DamageCase{"PipeStore",
                   [](const fs::path& dir) {
                       fs::remove(dir / "prefs.sqlite3");
                       ASSERT_EQ(::mkfifo((dir / "prefs.sqlite3").c_str(), 0644), 0);
                   },
                   "nothing will be saved",
                   1,
                   {},
                   {},
                   Outcome::LeftInPlace},
        DamageCase{"DanglingLinkStore",
                   [](const fs::path& dir) {
                       fs::remove(dir / "prefs.sqlite3");
                       fs::create_symlink(dir / "moved.sqlite3", dir / "prefs.sqlite3");
                   },
                   "which does not exist",
                   1,
                   {},
                   {},
                   Outcome::LeftInPlace},
        DamageCase{"GarbageJournal",
                   [](const fs::path& dir) {
                       std::string bytes;
                       for (int i = 0; i < 8192; ++i) bytes += static_cast<char>((i * 7919) % 251);
                       WriteFile(dir / "prefs.sqlite3-wal", bytes);
                   },
                   "is damaged (not a SQLite journal)",
                   2,
                   {},
                   {},
                   Outcome::KeysKept,
                   "[error] ",
                   {"prefs.sqlite3-wal"}},
        // The journal holds a commit the file lacks, as a kill leaves it; then the file is cut short.
        DamageCase{"TruncatedStoreWithJournal",
                   [](const fs::path& dir) {
                       sqlite3* db = nullptr;
                       ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
                       sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
                       ASSERT_EQ(sqlite3_exec(db, "UPDATE prefs SET value = 'kept' WHERE key = 'PLAYER_NOTE'",
                                              nullptr, nullptr, nullptr),
                                 SQLITE_OK);
                       sqlite3_close(db);
                       ASSERT_GT(fs::file_size(dir / "prefs.sqlite3-wal"), 0u);
                       const std::string bytes = ReadFile(dir / "prefs.sqlite3");
                       WriteFile(dir / "prefs.sqlite3", bytes.substr(0, bytes.size() / 2));
                   },
                   "is damaged",
                   1,
                   {},
                   {},
                   Outcome::SetAside,
                   "[error] ",
                   {"prefs.sqlite3-wal"}}),
    Name);

}  // namespace
