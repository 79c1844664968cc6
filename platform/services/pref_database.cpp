#include "platform/services/pref_database.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <system_error>

#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/services/pref_disk_sync.h"
#include "platform/services/sqlite_memory.h"

namespace engine {
namespace {

constexpr LogSource kLog{"PrefStore"};  // the start of this service's lines

constexpr int kDefaultBusyMilliseconds = 500;
const char* const kJournalSuffixes[] = {"-wal", "-shm", "-journal"};

// Only these say something about the file's content; every other failure (a full disk, an I/O
// error, a read-only file or dir, missing permissions, no memory) leaves the file as it is.
bool IsDamage(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return true;
        default:
            return false;
    }
}

bool IsLock(int rc) {
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path p = file;
    p += std::string(suffix);
    return p;
}

bool IsNonEmptyFile(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    return !ec && size > 0;
}

// "file:" URI of a path, for opening it with URI parameters.
std::string FileUri(const std::filesystem::path& file, std::string_view parameters) {
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 0xf];
        }
    }
    uri += '?';
    uri += parameters;
    return uri;
}

// sqlite3_bind_text binds NULL for a null pointer, which an empty string_view may carry.
const char* TextPointer(std::string_view s) {
    return s.data() ? s.data() : "";
}

std::string ColumnText(sqlite3_stmt* st, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(st, column))) : std::string();
}

// Reads one row's value by its kind; false when the row cannot be trusted.
bool ReadValue(sqlite3_stmt* st, std::string_view kind, PrefStore::Value& out) {
    const int type = sqlite3_column_type(st, 2);
    if (type == SQLITE_NULL) return false;
    if (kind == "int") {
        if (type == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(st, 2);
            if (v < INT32_MIN || v > INT32_MAX) return false;
            out = static_cast<int>(v);
            return true;
        }
        // Someone may have typed the number as text with the sqlite3 shell.
        if (auto v = ParseInt(ColumnText(st, 2)); v && type == SQLITE_TEXT) {
            out = *v;
            return true;
        }
        return false;
    }
    if (kind == "float") {
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
            const double v = sqlite3_column_double(st, 2);
            if (std::isfinite(v) && std::fabs(v) > FLT_MAX) return false;  // would not fit a float
            out = static_cast<float>(v);
            return true;
        }
        if (auto v = ParseFloat(ColumnText(st, 2)); v && type == SQLITE_TEXT && !std::isnan(*v)) {
            out = *v;
            return true;
        }
        return false;
    }
    if (kind == "text") {
        // With the room a text written in this run gets: its first longer rewrite stays in place.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        const auto size = static_cast<size_t>(sqlite3_column_bytes(st, 2));
        std::string held;
        held.reserve(PrefStore::TextRoom(size));
        if (text) held.assign(text, size);
        out = std::move(held);
        return true;
    }
    return false;
}

}  // namespace

struct PrefDatabase::Mode {
    int flags;
    bool writing;
    // Reads with the wal index in private memory, so without a -shm file (none can be made on a
    // full disk). Exclusive locks need a file opened for writing, so the connection is made
    // query-only and leaves the -wal unmerged when it closes: it writes nothing of its own.
    bool privateIndex;
};

const PrefDatabase::Mode PrefDatabase::kWriting{SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, true, false};
const PrefDatabase::Mode PrefDatabase::kReading{SQLITE_OPEN_READONLY, false, false};
const PrefDatabase::Mode PrefDatabase::kReadingPrivateIndex{SQLITE_OPEN_READWRITE, false, true};
const PrefDatabase::Mode PrefDatabase::kReadingFileAlone{SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, false,
                                                         false};

int PrefDatabase::OnWalCommit(void* self, sqlite3*, const char*, int pages) {
    // Called from inside SQLite's commit: nothing here may throw (the thread started at open).
    auto* d = static_cast<PrefDatabase*>(self);
    if (d->diskSync) d->diskSync->Wanted(pages >= PrefDiskSync::kCheckpointPages);
    return SQLITE_OK;
}

bool PrefDatabase::StartDiskSync() {
    if (diskSync) return true;
    try {
        diskSync = std::make_unique<PrefDiskSync>(path);
        return true;
    } catch (const std::system_error& e) {
        Log::Info(kLog(std::string("no thread for the disk's flushes (") + e.what() +
                       "); each commit flushes to the disk itself"));
        return false;
    }
}

void PrefDatabase::WaitForDisk() {
    if (diskSync) diskSync->WaitUntilDone();
}

PrefDatabase::PrefDatabase(std::filesystem::path path)
    : path(std::move(path)), busyMilliseconds(kDefaultBusyMilliseconds) {}

PrefDatabase::~PrefDatabase() {
    diskSync.reset();  // flushes what is still waiting, then closes its connection first
    Detach();
}

std::unique_ptr<PrefDatabase> PrefDatabase::Open(const std::filesystem::path& file, std::vector<Row>& rows) {
    // Also keeps the allocator's file in a statically linked program, where nothing else uses it.
    [[maybe_unused]] static const bool pooled = SqliteMemory::Installed();
    std::unique_ptr<PrefDatabase> d(new PrefDatabase(file));
    // No damage (a first start killed before its first write leaves one), but no progress either:
    // worth a line when a player wonders where it went.
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec) && !IsNonEmptyFile(file) &&
        !IsNonEmptyFile(WithSuffix(file, "-wal")))
        Log::Info(kLog("the store file " + file.string() + " is empty; starting with an empty store"));
    SetAsideDamagedJournal(file);
    std::string message;
    const Verdict verdict = d->Attach(file.string(), kWriting, &rows, message);
    if (verdict == Verdict::Usable) return d;
    if (verdict == Verdict::Damaged) return ReplaceDamaged(std::move(d), rows, message);
    if (verdict == Verdict::Locked)
        return Fail(kLog, "cannot open " + file.string() + " (" + message + "); it is left as it is",
                    nullptr);
    if (!std::filesystem::exists(file, ec) && !ec) {
        // Nothing to read, so nothing is lost by saving this run's changes once the file can be
        // made. The first save that fails says so on the error log.
        Log::Info(kLog("cannot create " + file.string() + " for now (" + message + ")"));
        return d;
    }
    std::string readMessage;
    switch (d->ReadWithoutWriting(rows, readMessage)) {
        case Verdict::Usable:
            Log::Info(kLog("cannot write to " + file.string() + " for now (" + message + "); read its " +
                           ToText(static_cast<int>(rows.size())) + " entries without writing to it"));
            return d;
        case Verdict::Damaged:
            return ReplaceDamaged(std::move(d), rows, readMessage);
        case Verdict::Locked:
        case Verdict::Unavailable:
            break;
    }
    // Saving into a file whose content we do not know would mix this run into the saved progress.
    return Fail(kLog, "cannot read " + file.string() + " (" + readMessage + "); it is left as it is",
                nullptr);
}

std::unique_ptr<PrefDatabase> PrefDatabase::ReplaceDamaged(std::unique_ptr<PrefDatabase> d,
                                                           std::vector<Row>& rows,
                                                           const std::string& damage) {
    const std::filesystem::path file = d->path;
    std::filesystem::path movedTo;
    std::string moveError;
    if (!MoveAside(file, movedTo, moveError))
        return Fail(kLog,
                    "the store file " + file.string() + " is damaged (" + damage +
                        ") and could not be moved aside (" + moveError + "); nothing will be saved",
                    nullptr);
    Log::Error(kLog("the store file " + file.string() + " is damaged (" + damage + "); moved it to " +
                    movedTo.string() + " and starting with an empty store"));
    std::string message;
    if (d->Attach(file.string(), kWriting, &rows, message) != Verdict::Usable) {
        // The damaged file is safe aside; the new one is empty, so saving later loses nothing.
        rows.clear();
        Log::Info(kLog("cannot create a new store at " + file.string() + " for now (" + message + ")"));
    }
    return d;
}

PrefDatabase::Verdict PrefDatabase::ReadWithoutWriting(std::vector<Row>& rows, std::string& message) {
    // Each way of reading leaves less behind than the next. Trusting the file alone touches nothing
    // and is right when no journal holds content the file lacks; it decides nothing else, as it
    // takes no lock. A private wal index needs no -shm but a file it may lock. A plain read-only
    // connection works on a read-only file, but makes a -shm and -wal that a writer could not use.
    Verdict verdict = Verdict::Unavailable;
    if (!IsNonEmptyFile(WithSuffix(path, "-wal")) && !IsNonEmptyFile(WithSuffix(path, "-journal")))
        verdict = Attach(FileUri(path, "immutable=1"), kReadingFileAlone, &rows, message);
    if (verdict != Verdict::Usable) verdict = Attach(path.string(), kReadingPrivateIndex, &rows, message);
    if (verdict != Verdict::Usable && verdict != Verdict::Damaged)
        verdict = Attach(path.string(), kReading, &rows, message);
    // A read-only connection is of no use for saving; Write() opens one that can write.
    Detach();
    return verdict;
}

PrefDatabase::Verdict PrefDatabase::Attach(const std::string& name, const Mode& mode, std::vector<Row>* rows,
                                           std::string& message) {
    Detach();
    if (rows) rows->clear();
    sqlite3* raw = nullptr;
    // One thread uses the connection (the store is main thread only): no lock around each call.
    const int rc = sqlite3_open_v2(name.c_str(), &raw, mode.flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        message = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        sqlite3_close(raw);
        return IsLock(rc) ? Verdict::Locked : Verdict::Unavailable;
    }
    db = raw;
    sqlite3_extended_result_codes(db, 1);
    // Opening at start may wait for a lock a little; a reconnect from a frame's commit may not.
    busyNow = rows ? busyMilliseconds : 0;
    sqlite3_busy_timeout(db, busyNow);
    // Closing checkpoints the journal into the file and deletes it: a file found damaged must be
    // moved aside as it was, with its journal, so only a usable one is closed that way.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    const Verdict verdict = CheckAndLoad(mode, rows, message);
    if (verdict != Verdict::Usable) {
        Detach();
        if (rows) rows->clear();
    } else if (mode.writing) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    }
    return verdict;
}

PrefDatabase::Verdict PrefDatabase::CheckAndLoad(const Mode& mode, std::vector<Row>* rows,
                                                 std::string& message) {
    auto failed = [&](int rc) {
        message = LastError();
        return IsDamage(rc) ? Verdict::Damaged : IsLock(rc) ? Verdict::Locked : Verdict::Unavailable;
    };
    // SQLite opens a file it may not write read-only without a word; every write would then fail.
    if (mode.writing && sqlite3_db_readonly(db, "main") == 1) {
        message = "the file is read-only";
        return Verdict::Unavailable;
    }
    int rc;
    if (mode.privateIndex) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if ((rc = Exec("PRAGMA query_only=1")) != SQLITE_OK ||
            (rc = Exec("PRAGMA locking_mode=EXCLUSIVE")) != SQLITE_OK)
            return failed(rc);
    }

    if (rows) {
        // Everything is checked before anything is written, so a damaged file is moved aside as it
        // was. The first read of the header fails for a file that is not SQLite; damaged pages
        // behind a sound header only show when the pages are read.
        sqlite3_stmt* check = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
        if (rc == SQLITE_OK) {
            ++statementsRun;
            rc = sqlite3_step(check);
        }
        std::string verdict = rc == SQLITE_ROW ? ColumnText(check, 0) : std::string();
        sqlite3_finalize(check);
        if (rc != SQLITE_ROW) return failed(rc);
        if (verdict != "ok") {
            message = "integrity check: " + verdict;
            return Verdict::Damaged;
        }
    }

    bool hasTable = true;
    if (mode.writing) {
        rc = Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)");
        if (rc != SQLITE_OK) return failed(rc);
    } else if ((rc = HasPrefsTable(hasTable)) != SQLITE_OK) {
        return failed(rc);
    }
    if (hasTable) {
        // A prefs table of another shape fails to prepare or to load: SQLITE_ERROR, not an I/O code.
        auto shapeOrFailure = [&] {
            const int code = sqlite3_errcode(db);
            return (code & 0xff) == SQLITE_ERROR ? Verdict::Damaged : failed(code);
        };
        if (!Prepare(message)) return shapeOrFailure();
        if (rows && !LoadRows(*rows, message)) return shapeOrFailure();
    }
    // The system's SQLite zeroes the bytes of every value it replaces; a preference is no secret,
    // and the zeroing costs each rewritten key its share of a commit.
#ifdef TINTTOWN_NO_THREADS
    // No thread to hand the disk's flushes to (the browser's file system keeps them in memory
    // until it is copied out anyway): SQLite flushes in the commit and checkpoints by itself.
    const bool flushInCommit = true;
#else
    // So too when the system will not start one more thread.
    const bool flushInCommit = mode.writing && !StartDiskSync();
#endif
    const char* synchronous = flushInCommit ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    if (mode.writing &&
        ((rc = Exec("PRAGMA journal_mode=WAL")) != SQLITE_OK || (rc = Exec(synchronous)) != SQLITE_OK ||
         (rc = Exec("PRAGMA secure_delete=OFF")) != SQLITE_OK))
        return failed(rc);
    // Replaces SQLite's own checkpointing after commits, which would wait for the disk here.
    if (mode.writing && !flushInCommit) sqlite3_wal_hook(db, &PrefDatabase::OnWalCommit, this);
    if (mode.writing) ReserveCacheForGrowth();
    return Verdict::Usable;
}

void PrefDatabase::Detach() {
    for (sqlite3_stmt** st : {&begin, &commit, &rollback, &upsert, &remove, &clear}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    sqlite3_close(db);
    db = nullptr;
}

int PrefDatabase::HasPrefsTable(bool& has) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1,
                                &st, nullptr);
    if (rc == SQLITE_OK) {
        ++statementsRun;
        rc = sqlite3_step(st);
        has = rc == SQLITE_ROW;
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return rc;
}

bool PrefDatabase::Prepare(std::string& message) {
    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } const statements[] = {
        {&begin, "BEGIN IMMEDIATE"},
        {&commit, "COMMIT"},
        {&rollback, "ROLLBACK"},
        {&upsert,
         "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&remove, "DELETE FROM prefs WHERE key = ?1"},
        {&clear, "DELETE FROM prefs"},
    };
    for (auto& s : statements) {
        if (sqlite3_prepare_v3(db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr) != SQLITE_OK) {
            message = LastError();
            return false;
        }
    }
    return true;
}

bool PrefDatabase::LoadRows(std::vector<Row>& rows, std::string& message) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &st, nullptr) != SQLITE_OK) {
        message = LastError();
        return false;
    }
    ++statementsRun;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        Row row;
        row.key = ColumnText(st, 0);
        const std::string kind = ColumnText(st, 1);
        if (sqlite3_column_type(st, 0) == SQLITE_NULL || !ReadValue(st, kind, row.value)) {
            Log::Error(kLog("skipping the unreadable entry \"" + row.key + "\" (kind \"" + kind + "\") in " +
                            path.string()));
            continue;
        }
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) message = LastError();
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

bool PrefDatabase::Write(bool clearAll, const std::vector<Change>& changes, bool waitForLock,
                         std::string& error) {
    if (!db && Attach(path.string(), kWriting, nullptr, error) != Verdict::Usable) return false;
    // A frame never waits for another process's lock: a later frame tries again.
    const int wait = waitForLock ? busyMilliseconds : 0;
    if (wait != busyNow) sqlite3_busy_timeout(db, busyNow = wait);
    int rc = Step(begin);
    bool ok = rc == SQLITE_DONE;
    if (ok && clearAll) ok = (rc = Step(clear)) == SQLITE_DONE;
    for (size_t i = 0; ok && i < changes.size(); ++i) {
        const auto& [key, value] = changes[i];
        sqlite3_stmt* st = value ? upsert : remove;
        sqlite3_bind_text(st, 1, TextPointer(key), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            const auto kind = static_cast<PrefStore::Kind>(value->index());
            sqlite3_bind_text(st, 2, PrefStore::KindName(kind), -1, SQLITE_STATIC);
            if (auto* i32 = std::get_if<int>(value)) sqlite3_bind_int(st, 3, *i32);
            if (auto* f = std::get_if<float>(value)) sqlite3_bind_double(st, 3, static_cast<double>(*f));
            if (auto* s = std::get_if<std::string>(value))
                sqlite3_bind_text(st, 3, TextPointer(*s), static_cast<int>(s->size()), SQLITE_STATIC);
        }
        ok = (rc = Step(st)) == SQLITE_DONE;
    }
    if (ok && (rc = Step(commit)) == SQLITE_DONE) return true;
    error = LastError();
    if (!sqlite3_get_autocommit(db)) Step(rollback);
    // Another process's lock passes by itself, and SQLite comes out of a full disk whole; after an
    // I/O error or a file made read-only the next try opens the file afresh.
    if (!IsLock(rc) && (rc & 0xff) != SQLITE_FULL) Detach();
    return false;
}

void PrefDatabase::SetBusyTimeout(int milliseconds) {
    busyMilliseconds = milliseconds;
}

int PrefDatabase::Step(sqlite3_stmt* stmt) {
    ++statementsRun;
    const int rc = sqlite3_step(stmt);
    // Reset reports the step's error again but keeps the message, which LastError() reads.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
}

void PrefDatabase::ReserveCacheForGrowth() {
    // The first round of vault ticks after a start lengthens every street record, and a new street
    // fills the file as it goes; each page that splits under a commit takes a new page into the
    // cache. Room for the file to grow by 64 pages (a quarter megabyte of records) or by an eighth,
    // whichever is more, a cache page being the page and SQLite's few hundred bytes about it.
    auto pragma = [&](const char* sql) {
        sqlite3_stmt* st = nullptr;
        int value = 0;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            value = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        ++statementsRun;
        return value;
    };
    const int pageSize = pragma("PRAGMA page_size");
    const int pages = pragma("PRAGMA page_count");
    if (pageSize <= 0) return;
    SqliteMemory::Reserve(static_cast<size_t>(pageSize) + 512,
                          std::max<size_t>(64, static_cast<size_t>(pages) / 8));
}

int PrefDatabase::Exec(const char* sql) {
    ++statementsRun;
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

std::string PrefDatabase::LastError() const {
    return sqlite3_errmsg(db);
}

std::filesystem::path PrefDatabase::DamagedName(const std::filesystem::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::filesystem::path base = WithSuffix(file, std::string(".damaged-") + stamp);
    std::filesystem::path candidate = base;
    std::error_code ec;
    for (int n = 2;
         std::filesystem::exists(candidate, ec) || std::filesystem::exists(WithSuffix(candidate, "-wal"), ec);
         ++n)
        candidate = WithSuffix(base, "-" + ToText(n));
    return candidate;
}

bool PrefDatabase::IsSoundJournalHeader(std::string_view header) {
    // The 32-byte header of a SQLite write-ahead log: magic (its last bit says the byte order of
    // the checksums), format version, page size, then a checksum of the first 24 bytes.
    if (header.size() < 32) return false;
    auto word = [&](size_t at) {
        std::uint32_t w = 0;
        for (size_t i = 0; i < 4; ++i) w = (w << 8) | static_cast<unsigned char>(header[at + i]);
        return w;
    };
    const std::uint32_t magic = word(0);
    if ((magic & ~1u) != 0x377f0682u || word(4) != 3007000u) return false;
    const std::uint32_t pageSize = word(8);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return false;
    const bool bigEndian = (magic & 1u) != 0;
    auto checksumWord = [&](size_t at) {
        const std::uint32_t w = word(at);
        return bigEndian ? w : __builtin_bswap32(w);
    };
    std::uint32_t s0 = 0, s1 = 0;
    for (size_t at = 0; at < 24; at += 8) {
        s0 += checksumWord(at) + s1;
        s1 += checksumWord(at + 4) + s0;
    }
    return s0 == word(24) && s1 == word(28);
}

void PrefDatabase::SetAsideDamagedJournal(const std::filesystem::path& file) {
    // SQLite takes a journal whose header is not sound for an empty one and deletes it at the next
    // commit. It may be all that is left of the last commits, so it is kept as damage, beside a
    // copy of the file it belongs to.
    const std::filesystem::path journal = WithSuffix(file, "-wal");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(journal, ec) || !IsNonEmptyFile(journal)) return;
    std::string header(32, '\0');
    {
        std::FILE* f = std::fopen(journal.c_str(), "rb");
        if (!f) return;  // unreadable: SQLite says what it finds
        header.resize(std::fread(header.data(), 1, header.size(), f));
        std::fclose(f);
    }
    if (IsSoundJournalHeader(header)) return;
    const std::filesystem::path movedTo = DamagedName(file);
    if (std::filesystem::exists(file, ec)) std::filesystem::copy_file(file, movedTo, ec);
    if (!ec) std::filesystem::rename(journal, WithSuffix(movedTo, "-wal"), ec);
    if (ec)
        return Fail(kLog, "the journal " + journal.string() +
                              " is damaged (not a SQLite journal) and could not be set aside (" +
                              ec.message() + "); reading the store file without it");
    std::filesystem::rename(WithSuffix(file, "-shm"), WithSuffix(movedTo, "-shm"), ec);
    Log::Error(kLog("the journal " + journal.string() +
                    " is damaged (not a SQLite journal); moved it with a copy of the store file to " +
                    movedTo.string() + "-wal and reading the store file without it"));
}

bool PrefDatabase::MoveAside(const std::filesystem::path& file, std::filesystem::path& movedTo,
                             std::string& message) {
    movedTo = DamagedName(file);
    std::error_code ec;
    std::filesystem::rename(file, movedTo, ec);
    if (ec) {
        message = ec.message();
        return false;
    }
    // The journal files go along under matching names: a stale WAL beside a new file would be replayed
    // into it, and kept beside the damaged copy it still belongs to that copy.
    for (const char* suffix : kJournalSuffixes) {
        const auto from = WithSuffix(file, suffix);
        if (!std::filesystem::exists(from, ec)) continue;
        std::filesystem::rename(from, WithSuffix(movedTo, suffix), ec);
        if (ec) {
            message = from.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace engine
