#include "platform/services/pref_database.h"

#include <sqlite3.h>

#include <cfloat>
#include <cmath>
#include <ctime>
#include <system_error>

#include "platform/core/log.h"
#include "platform/core/text.h"

namespace engine {
namespace {

constexpr int kDefaultBusyMilliseconds = 500;
const char* const kJournalSuffixes[] = {"-wal", "-shm", "-journal"};

// A file that is only locked or that we lack memory for is not damaged: leave it alone.
bool IsDamage(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_INTERRUPT:
        case SQLITE_READONLY:
            return false;
        default:
            return true;
    }
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path p = file;
    p += std::string(suffix);
    return p;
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
        out = ColumnText(st, 2);
        return true;
    }
    return false;
}

}  // namespace

PrefDatabase::PrefDatabase(sqlite3* db, std::filesystem::path path) : db(db), path(std::move(path)) {}

PrefDatabase::~PrefDatabase() {
    for (sqlite3_stmt* st : {begin, commit, rollback, upsert, remove, clear}) sqlite3_finalize(st);
    sqlite3_close(db);
}

std::unique_ptr<PrefDatabase> PrefDatabase::Open(const std::filesystem::path& file, std::vector<Row>& rows) {
    std::unique_ptr<PrefDatabase> out;
    std::string message;
    const int rc = TryOpen(file, out, rows, message);
    if (rc == SQLITE_OK) return out;

    std::error_code ec;
    if (!IsDamage(rc) || !std::filesystem::exists(file, ec)) {
        Log::Error("PrefStore: cannot open " + file.string() + " (" + message + ")");
        return nullptr;
    }
    std::filesystem::path movedTo;
    std::string moveError;
    if (!MoveAside(file, movedTo, moveError)) {
        Log::Error("PrefStore: the store file " + file.string() + " is damaged or unreadable (" + message +
                   ") and could not be moved aside (" + moveError + "); nothing will be saved");
        return nullptr;
    }
    Log::Error("PrefStore: the store file " + file.string() + " is damaged or unreadable (" + message +
               "); moved it to " + movedTo.string() + " and starting with an empty store");
    if (TryOpen(file, out, rows, message) != SQLITE_OK) {
        Log::Error("PrefStore: cannot create a new store at " + file.string() + " (" + message + ")");
        return nullptr;
    }
    return out;
}

int PrefDatabase::TryOpen(const std::filesystem::path& file, std::unique_ptr<PrefDatabase>& out,
                          std::vector<Row>& rows, std::string& message) {
    out.reset();
    rows.clear();
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        message = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        sqlite3_close(raw);
        return rc;
    }
    std::unique_ptr<PrefDatabase> d(new PrefDatabase(raw, file));
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kDefaultBusyMilliseconds);

    // Everything is checked before anything is written, so a damaged file is moved aside as it was.
    // The first read of the header fails for a file that is not SQLite; damaged pages behind a
    // sound header only show when the pages are read.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(raw, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) {
        ++d->statementsRun;
        rc = sqlite3_step(check);
        if (rc == SQLITE_ROW) {
            std::string verdict = ColumnText(check, 0);
            rc = verdict == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
            if (rc != SQLITE_OK) message = "integrity check: " + verdict;
        } else {
            message = d->LastError();
        }
    } else {
        message = d->LastError();
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_OK) return rc;

    if ((rc = d->Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)")) !=
        SQLITE_OK) {
        message = d->LastError();
        return rc;
    }
    // A prefs table of another shape fails to prepare or to load.
    if (!d->Prepare(message) || !d->LoadRows(rows, message)) {
        rc = sqlite3_errcode(raw);
        return rc == SQLITE_OK ? SQLITE_ERROR : rc;
    }
    if ((rc = d->Exec("PRAGMA journal_mode=WAL")) != SQLITE_OK ||
        (rc = d->Exec("PRAGMA synchronous=FULL")) != SQLITE_OK) {
        message = d->LastError();
        return rc;
    }
    out = std::move(d);
    return SQLITE_OK;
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
            Log::Error("PrefStore: skipping the unreadable entry \"" + row.key + "\" (kind \"" + kind +
                       "\") in " + path.string());
            continue;
        }
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) message = LastError();
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

bool PrefDatabase::Write(bool clearAll, const std::vector<Change>& changes, std::string& error) {
    if (Step(begin) != SQLITE_DONE) {
        error = LastError();
        return false;
    }
    bool ok = !clearAll || Step(clear) == SQLITE_DONE;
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
        ok = Step(st) == SQLITE_DONE;
    }
    if (ok && Step(commit) == SQLITE_DONE) return true;
    error = LastError();
    if (!sqlite3_get_autocommit(db)) Step(rollback);
    return false;
}

void PrefDatabase::SetBusyTimeout(int milliseconds) {
    sqlite3_busy_timeout(db, milliseconds);
}

int PrefDatabase::Step(sqlite3_stmt* stmt) {
    ++statementsRun;
    const int rc = sqlite3_step(stmt);
    // Reset reports the step's error again but keeps the message, which LastError() reads.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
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
