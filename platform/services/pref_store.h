// PrefStore: the game's persistent key-value store of 32-bit ints, 32-bit floats and texts.
// Every read is served from memory with a caller-given default and allocates nothing (for texts,
// only the returned copy may). Every write changes memory at once and is remembered as pending;
// Commit() writes all pending changes of the frame in one SQLite transaction, so a frame's writes
// land together or not at all. The engine calls Commit() at the end of each frame and on pause and
// quit; the destructor commits what is still pending and says how many changes could not be saved.
// The file store lives at <data dir>/prefs.sqlite3 (PrefDatabase); a damaged file is moved aside,
// never deleted. While the file cannot be written (read-only, full disk) the changes wait in memory
// and every Commit() tries again. The store owns its database connection; Current() is a
// non-owning pointer set by the engine.
// Main thread only.
#pragma once
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

namespace engine {

class PrefDatabase;

class PrefStore {
  public:
    enum class Kind { Int, Float, Text };
    // Value as text: ints decimal, floats general form with 7 significant digits (engine::ToText).
    struct Entry {
        std::string key;
        Kind kind;
        std::string value;
    };
    // The alternative's index is the Kind.
    using Value = std::variant<int, float, std::string>;

    // Creates the dir; a damaged file is moved aside and the store starts empty. A file that can
    // be read but not written loads, and saving waits until it can be written. When the file can
    // be neither used nor read, logs an error and returns an in-memory store whose changes are
    // never saved (and counted at the end).
    static std::unique_ptr<PrefStore> OpenFile(const std::filesystem::path& dataDir);
    static std::unique_ptr<PrefStore> InMemory();
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // A key written with another kind reads as the default, with an error line; but a number of
    // another kind (an int read as a float, a float holding a whole number read as an int, a text
    // that is a number) reads as that number and is stored back in the kind read, said once.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;

    // Writing the value a key already holds is no change. A NaN float is refused with an error
    // line (SQLite cannot keep it and it would turn into a lost value on the next start).
    void SetInt(std::string_view key, int v);
    void SetFloat(std::string_view key, float v);
    void SetString(std::string_view key, std::string_view v);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the pending changes in one transaction; no disk I/O when nothing changed. On failure
    // returns false and keeps the changes pending for the next try; the first failure in a row
    // logs an error line, and the first success after it an information line. A file locked by
    // another process fails at once (no frame waits for it) unless waitForLock, which waits up to
    // the busy timeout: the store's last commit, when it is destroyed, does.
    bool Commit(bool waitForLock = false);
    // Blocks until every commit so far is on the disk, not only in the file: a helper thread
    // flushes the file after commits so that Commit() does not wait for the disk.
    void WaitForDisk();
    bool HasPendingChanges() const { return clearAll || !pendingKeys.empty(); }

    std::vector<Entry> List() const;  // sorted by key
    size_t KeyCount() const { return values.size(); }
    // Calls fn(key) for every key, in no order, copying nothing.
    template <class F>
    void ForEachKey(F&& fn) const {
        for (const auto& entry : values) fn(std::string_view(entry.first));
    }
    std::optional<Entry> Find(std::string_view key) const;

    // True when backed by a file, also one that cannot be written now (false for InMemory() and
    // for the fallback of OpenFile()).
    bool IsPersistent() const { return database != nullptr; }
    std::filesystem::path FilePath() const;  // empty when not persistent
    // SQLite statements run so far; lets tests and benchmarks prove an idle Commit touches nothing.
    std::uint64_t StatementsRun() const;
    // How long a commit that waits for the lock (the last one) waits for another process.
    void SetBusyTimeout(int milliseconds);

    static PrefStore* Current();
    static void SetCurrent(PrefStore* store);  // cleared again when that store is destroyed

    // The capacity a held text of `size` chars gets: room to grow by half, and by 32 at least (a
    // street record's vault going from "0" to seven digits and more), so a record rewritten every
    // second with a longer number (also the first time after it was read from the file) does not
    // reallocate now and then.
    static size_t TextRoom(size_t size) { return size + std::max<size_t>(size / 2, 32); }

    static const char* KindName(Kind kind);  // "int", "float", "text"
    static std::string ValueText(const Value& value);

  private:
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    using ValueMap = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;
    using DirtyMap = std::unordered_map<std::string, bool, StringHash, std::equal_to<>>;

    explicit PrefStore(std::unique_ptr<PrefDatabase> database);
    const Value* Lookup(std::string_view key, Kind wanted) const;
    // The number `held` is as a `wanted` int or float; none when it is no such number.
    static std::optional<Value> AsNumber(const Value& held, Kind wanted);
    void Store(std::string_view key, Value&& value);
    void MarkDirty(std::string_view key);
    int PendingChangeCount() const;

    std::unique_ptr<PrefDatabase> database;
    ValueMap values;
    // Every key changed since the store opened, flagged while its change waits for a commit
    // (deleted ones are absent from values). Entries stay after a commit, so a key changed every
    // frame (a vault, a balance) costs no allocation once it has been seen.
    DirtyMap dirty;
    // The entries of `dirty` flagged now, in the order they changed: a commit walks these, not
    // every key ever changed (a street holds thousands). Node pointers survive rehashing.
    std::vector<DirtyMap::value_type*> pendingKeys;
    std::vector<std::pair<std::string_view, const Value*>> commitBuffer;  // reused by every commit
    void ClearDirty();
    bool clearAll = false;               // DeleteAll() since the last commit: empty the table first
    int failedCommits = 0;               // consecutive failures
    bool saveFailureReported = false;    // the current run of failures has been logged
    std::filesystem::path unusableFile;  // the file OpenFile() could not use, for its in-memory fallback
};

}  // namespace engine
