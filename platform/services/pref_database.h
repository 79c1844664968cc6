// PrefDatabase: the SQLite file behind a PrefStore, table prefs(key TEXT PRIMARY KEY, kind TEXT
// NOT NULL, value) with kind "int", "float" or "text". WAL journal with synchronous=FULL: every
// commit is on disk when Write() returns, so a crash (or power loss) loses at most the frame in
// progress, and an interrupted transaction is rolled back on the next open. A file that cannot be
// read as a store (not SQLite, damaged pages, wrong table) is renamed with its journal files to
// prefs.sqlite3.damaged-YYYYMMDD-HHMMSS and a fresh file is created; it is never deleted. A file
// that is merely locked by another process is left alone. Owned by its PrefStore; main thread only.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/pref_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefDatabase {
  public:
    struct Row {
        std::string key;
        PrefStore::Value value;
    };
    // One change of a commit: a new value, or nullptr for a deleted key.
    using Change = std::pair<std::string_view, const PrefStore::Value*>;

    // Opens (creating when absent) and reads every row into rows. Returns null with an error
    // line when no usable file can be had.
    static std::unique_ptr<PrefDatabase> Open(const std::filesystem::path& file, std::vector<Row>& rows);
    ~PrefDatabase();
    PrefDatabase(const PrefDatabase&) = delete;
    PrefDatabase& operator=(const PrefDatabase&) = delete;

    // One transaction: empties the table first when clearAll, then applies the changes.
    // On failure rolls back, sets error and returns false.
    bool Write(bool clearAll, const std::vector<Change>& changes, std::string& error);

    const std::filesystem::path& Path() const { return path; }
    std::uint64_t StatementsRun() const { return statementsRun; }
    void SetBusyTimeout(int milliseconds);

    // Where a damaged file goes: "<file>.damaged-YYYYMMDD-HHMMSS" in local time, with "-2", "-3"...
    // added when that name is taken, so an earlier damaged copy is never overwritten.
    static std::filesystem::path DamagedName(const std::filesystem::path& file);

  private:
    PrefDatabase(sqlite3* db, std::filesystem::path path);
    // Returns the SQLite result code; on failure message is set and db is closed.
    static int TryOpen(const std::filesystem::path& file, std::unique_ptr<PrefDatabase>& out,
                       std::vector<Row>& rows, std::string& message);
    static bool MoveAside(const std::filesystem::path& file, std::filesystem::path& movedTo,
                          std::string& message);
    bool Prepare(std::string& message);
    bool LoadRows(std::vector<Row>& rows, std::string& message);
    int Step(sqlite3_stmt* stmt);  // steps and resets, counting the statement
    int Exec(const char* sql);
    std::string LastError() const;

    sqlite3* db = nullptr;
    std::filesystem::path path;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* clear = nullptr;
    std::uint64_t statementsRun = 0;
};

}  // namespace engine
