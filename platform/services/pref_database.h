// PrefDatabase: the SQLite file behind a PrefStore, table prefs(key TEXT PRIMARY KEY, kind TEXT
// NOT NULL, value) with kind "int", "float" or "text". WAL journal with synchronous=NORMAL: every
// commit is in the file when Write() returns, so a crash of the program loses at most the frame in
// progress, and an interrupted transaction is rolled back on the next open. Waiting for the disk
// is left to a helper thread (a flush can take milliseconds, a frame has 16): after each commit it
// flushes the journal to the disk, and it checkpoints the journal into the file once it has grown,
// so a power loss costs at most the last few milliseconds' commits, never half of one. Only a file that is
// not SQLite, has damaged pages, fails the integrity check or holds a prefs table of another shape is
// damaged: it is renamed with its journal files to prefs.sqlite3.damaged-YYYYMMDD-HHMMSS and a
// fresh file is created; it is never deleted. A sound file that cannot be written now (read-only
// file or dir, full disk, I/O error) stays where it is and is read without writing; the database
// then waits unconnected and each Write() tries to open it for writing again. A file locked by
// another process or one that cannot be read at all is left alone. Owned by its PrefStore; main
// thread only.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/services/pref_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefDiskSync;

class PrefDatabase {
  public:
    struct Row {
        std::string key;
        PrefStore::Value value;
    };
    // One change of a commit: a new value, or nullptr for a deleted key.
    using Change = std::pair<std::string_view, const PrefStore::Value*>;

    // Opens (creating when absent) and reads every row into rows. A damaged file is reported as an
    // error; a file that cannot be written for now as information, leaving the database
    // unconnected. Returns null with an error line when the file can be neither used nor read.
    static std::unique_ptr<PrefDatabase> Open(const std::filesystem::path& file, std::vector<Row>& rows);
    ~PrefDatabase();
    PrefDatabase(const PrefDatabase&) = delete;
    PrefDatabase& operator=(const PrefDatabase&) = delete;

    // One transaction: empties the table first when clearAll, then applies the changes; connects
    // first when not connected. On failure rolls back, sets error and returns false. Another
    // process's lock fails it at once, unless waitForLock: then it waits up to the busy timeout.
    bool Write(bool clearAll, const std::vector<Change>& changes, bool waitForLock, std::string& error);

    // Blocks until every commit so far is on the disk (and a checkpoint it asked for is done).
    void WaitForDisk();

    const std::filesystem::path& Path() const { return path; }
    std::uint64_t StatementsRun() const { return statementsRun; }
    void SetBusyTimeout(int milliseconds);

    // Where a damaged file goes: "<file>.damaged-YYYYMMDD-HHMMSS" in local time, with "-2", "-3"...
    // added when that name is taken, so an earlier damaged copy is never overwritten.
    static std::filesystem::path DamagedName(const std::filesystem::path& file);

  private:
    // What an attempt to use the file found. Locked: another process holds it. Unavailable covers
    // every other failure that says nothing about the file's content: permissions, a full disk,
    // I/O errors, a file that cannot be opened.
    enum class Verdict { Usable, Damaged, Locked, Unavailable };
    struct Mode;
    static const Mode kWriting, kReading, kReadingPrivateIndex, kReadingFileAlone;

    explicit PrefDatabase(std::filesystem::path path);
    // Opens the connection in the given mode and checks the file as a store; with rows, also runs
    // the integrity check and reads every row. Leaves the database unconnected unless Usable.
    Verdict Attach(const std::string& name, const Mode& mode, std::vector<Row>* rows, std::string& message);
    Verdict CheckAndLoad(const Mode& mode, std::vector<Row>* rows, std::string& message);
    void Detach();
    // Reads the file without writing to it (not even its wal index); the database stays unconnected.
    Verdict ReadWithoutWriting(std::vector<Row>& rows, std::string& message);
    // After a damaged file: moves it aside and starts a fresh one. Null when it cannot be moved.
    static std::unique_ptr<PrefDatabase> ReplaceDamaged(std::unique_ptr<PrefDatabase> d,
                                                        std::vector<Row>& rows, const std::string& damage);
    // A journal whose header is not a SQLite journal's is moved aside beside a copy of the file.
    static void SetAsideDamagedJournal(const std::filesystem::path& file);
    static bool IsSoundJournalHeader(std::string_view header);
    static bool MoveAside(const std::filesystem::path& file, std::filesystem::path& movedTo,
                          std::string& message);
    bool Prepare(std::string& message);
    bool LoadRows(std::vector<Row>& rows, std::string& message);
    int HasPrefsTable(bool& has);  // a SQLite result code
    int Step(sqlite3_stmt* stmt);  // steps and resets, counting the statement
    void ReserveCacheForGrowth();
    int Exec(const char* sql);
    std::string LastError() const;

    // The helper thread that waits for the disk. Main thread: Wanted() after each commit.
    std::unique_ptr<PrefDiskSync> diskSync;
    // Starts the flush thread once; false (with a line) when no thread can be started.
    bool StartDiskSync();
    static int OnWalCommit(void* self, sqlite3*, const char*, int pages);

    sqlite3* db = nullptr;
    std::filesystem::path path;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* clear = nullptr;
    std::uint64_t statementsRun = 0;
    int busyMilliseconds;
    int busyNow = 0;  // the connection's busy timeout now
};

}  // namespace engine
