#include "platform/services/pref_store.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <system_error>

#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/services/pref_database.h"

namespace engine {
namespace {

constexpr LogSource kLog{"PrefStore"};  // the start of this service's lines

PrefStore* current = nullptr;

std::string Changes(int count) {
    return ToText(count) + (count == 1 ? " change" : " changes");
}

// The kind is compared first, so int 1 and float 1 differ and a change of kind alone is still
// saved. That check also ensures that b holds a float when the bytes are compared.
bool SameValue(const PrefStore::Value& a, const PrefStore::Value& b) {
    if (a.index() != b.index()) return false;
    // Bitwise for floats: -0 and 0 are different values to keep (memcmp: not every C++ library
    // we build with has std::bit_cast).
    if (auto* fa = std::get_if<float>(&a)) return std::memcmp(fa, &std::get<float>(b), sizeof(float)) == 0;
    return a == b;
}

}  // namespace

PrefStore::PrefStore(std::unique_ptr<PrefDatabase> database) : database(std::move(database)) {}

PrefStore::~PrefStore() {
    // The last chance to save: this commit waits for another process's lock, as frames do not.
    if (HasPendingChanges()) Commit(/*waitForLock=*/true);
    if (HasPendingChanges()) {
        Log::Error(kLog(Changes(PendingChangeCount()) + " could not be saved to " +
                        (database ? database->Path() : unusableFile).string() +
                        " before quitting; they are lost"));
    }
    if (current == this) current = nullptr;
}

std::unique_ptr<PrefStore> PrefStore::OpenFile(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = dataDir / "prefs.sqlite3";
    // A store kept in memory because the file cannot be used keeps its changes pending, so that
    // quitting says how many were not saved.
    auto memoryOnly = [&file] {
        Log::Error(kLog("keeping preferences in memory only; nothing will be saved"));
        auto store = InMemory();
        store->unusableFile = file;
        return store;
    };
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        Fail(kLog, "cannot create the data dir " + dataDir.string() + " (" + ec.message() + ")");
        return memoryOnly();  // after the line above: it writes its own
    }
    // Only a regular file is opened: a pipe would block the open for good, and SQLite would make
    // a new store at the end of a dangling link, outside the data dir. A link to a store is the
    // player's own setup and is followed.
    const auto own = std::filesystem::symlink_status(file, ec).type();
    if (own != std::filesystem::file_type::not_found) {
        const auto target = std::filesystem::status(file, ec).type();
        if (target != std::filesystem::file_type::regular) {
            const std::string what =
                own == std::filesystem::file_type::symlink
                    ? (target == std::filesystem::file_type::not_found
                           ? "is a link to " + std::filesystem::read_symlink(file, ec).string() +
                                 ", which does not exist"
                           : "is a link to something that is not a regular file")
                    : "is not a regular file";
            Fail(kLog, file.string() + " " + what + "; it is left as it is");
            return memoryOnly();
        }
    }
    std::vector<PrefDatabase::Row> rows;
    auto database = PrefDatabase::Open(file, rows);
    if (!database) return memoryOnly();
    std::unique_ptr<PrefStore> store(new PrefStore(std::move(database)));
    store->values.reserve(rows.size());
    for (auto& row : rows) store->values.emplace(std::move(row.key), std::move(row.value));
    return store;
}

std::unique_ptr<PrefStore> PrefStore::InMemory() {
    return std::unique_ptr<PrefStore>(new PrefStore(nullptr));
}

const PrefStore::Value* PrefStore::Lookup(std::string_view key, Kind wanted) const {
    auto it = values.find(key);
    if (it == values.end()) return nullptr;
    const auto held = static_cast<Kind>(it->second.index());
    if (held == wanted) return &it->second;
    if (std::optional<Value> number = AsNumber(it->second, wanted)) {
        // A hand edit or an older build kept the number as another kind: it is that number. Stored
        // back in the kind it is read as, so that it is said once and not at every read. The store
        // itself is never const (only handed out as one), so healing it here is sound.
        Log::Error(kLog("\"" + std::string(key) + "\" holds the " + KindName(held) + " value " +
                        ValueText(it->second) + ", read as " + KindName(wanted) + "; storing it back as a " +
                        KindName(wanted)));
        auto* self = const_cast<PrefStore*>(this);
        Value& stored = self->values.find(key)->second;
        stored = std::move(*number);
        self->MarkDirty(key);
        return &stored;
    }
    return Fail(kLog,
                "\"" + std::string(key) + "\" holds a " + KindName(held) + " value, read as " +
                    KindName(wanted) + "; using the default",
                nullptr);
}

std::optional<PrefStore::Value> PrefStore::AsNumber(const Value& held, Kind wanted) {
    if (wanted == Kind::Float) {
        if (auto* i = std::get_if<int>(&held)) return Value(static_cast<float>(*i));
        if (auto* s = std::get_if<std::string>(&held))
            if (auto f = ParseFloat(*s); f && std::isfinite(*f)) return Value(*f);
        return std::nullopt;
    }
    if (wanted == Kind::Int) {
        if (auto* f = std::get_if<float>(&held)) {
            // Only a whole number in range: 2.5 is no level and no count.
            if (*f == std::trunc(*f) && *f >= -2147483648.f && *f < 2147483648.f)
                return Value(static_cast<int>(*f));
            return std::nullopt;
        }
        if (auto* s = std::get_if<std::string>(&held))
            if (auto i = ParseInt(*s)) return Value(*i);
    }
    return std::nullopt;
}

int PrefStore::GetInt(std::string_view key, int defaultValue) const {
    const Value* v = Lookup(key, Kind::Int);
    return v ? std::get<int>(*v) : defaultValue;
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* v = Lookup(key, Kind::Float);
    return v ? std::get<float>(*v) : defaultValue;
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* v = Lookup(key, Kind::Text);
    return v ? std::get<std::string>(*v) : std::string(defaultValue);
}

bool PrefStore::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

void PrefStore::SetInt(std::string_view key, int v) {
    Store(key, Value(v));
}

void PrefStore::SetFloat(std::string_view key, float v) {
    if (std::isnan(v))
        return Fail(kLog, "refusing to store NaN under \"" + std::string(key) + "\"; the old value stays");
    Store(key, Value(v));
}

void PrefStore::SetString(std::string_view key, std::string_view v) {
    auto it = values.find(key);
    // Reuse the held string's buffer when the key already holds a text.
    if (it != values.end() && it->second.index() == static_cast<size_t>(Kind::Text)) {
        auto& held = std::get<std::string>(it->second);
        if (held == v) return;
        // Growing ahead keeps later, slightly longer texts in the same buffer: a 10-character text
        // reserves 42, a 100-character one 150. A buffer that is already big enough is left alone.
        if (held.capacity() < v.size()) held.reserve(TextRoom(v.size()));
        held.assign(v);
        MarkDirty(key);
        return;
    }
    std::string text;
    // Moving the string into the map hands over this buffer, so the spare room is still there for
    // the next rewrite.
    text.reserve(TextRoom(v.size()));
    text.assign(v);
    Store(key, Value(std::move(text)));
}

// An equal value returns early and queues nothing. The lookup works on the view itself, so a
// std::string for the key is built only when the key is new.
void PrefStore::Store(std::string_view key, Value&& value) {
    auto it = values.find(key);
    if (it != values.end()) {
        if (SameValue(it->second, value)) return;
        it->second = std::move(value);
    } else {
        values.emplace(std::string(key), std::move(value));
    }
    MarkDirty(key);
}

// The flag keeps a key from being queued twice: three writes to one key in a frame leave one
// entry, and Commit sends only the last value. Setting a key back to its saved value still counts
// as a change.
void PrefStore::MarkDirty(std::string_view key) {
    auto it = dirty.find(key);
    if (it == dirty.end()) it = dirty.emplace(std::string(key), false).first;
    if (!it->second) {
        it->second = true;
        pendingKeys.push_back(&*it);
    }
}

void PrefStore::ClearDirty() {
    for (DirtyMap::value_type* entry : pendingKeys) entry->second = false;
    pendingKeys.clear();
}

// Deleting an absent key queues nothing. For a held key, its absence from values is what later
// tells Commit that it was deleted.
void PrefStore::DeleteKey(std::string_view key) {
    auto it = values.find(key);
    if (it == values.end()) return;
    values.erase(it);
    MarkDirty(key);
}

void PrefStore::DeleteAll() {
    values.clear();
    dirty.clear();
    // Clearing dirty destroyed the nodes these pointers lead to, so they have to go too. The
    // changes they stood for are superseded by clearAll, and keys set afterwards are queued
    // afresh.
    pendingKeys.clear();
    // Also clears rows that could not be read at start-up and so never reached memory.
    clearAll = true;
}

bool PrefStore::Commit(bool waitForLock) {
    if (!HasPendingChanges()) return true;
    if (!database) {
        if (!unusableFile.empty()) return false;
        ClearDirty();
        clearAll = false;
        return true;
    }
    std::vector<PrefDatabase::Change>& changes = commitBuffer;
    changes.clear();
    for (const DirtyMap::value_type* entry : pendingKeys) {
        auto it = values.find(entry->first);
        changes.emplace_back(entry->first, it == values.end() ? nullptr : &it->second);
    }
    std::string error;
    if (!database->Write(clearAll, changes, waitForLock, error)) {
        ++failedCommits;
        // Once per outage: a full disk fails every frame until room is made.
        if (!saveFailureReported)
            Log::Error(kLog("could not save " + Changes(PendingChangeCount()) + " to " +
                            database->Path().string() + " (" + error +
                            "); keeping them in memory and trying again on later frames"));
        saveFailureReported = true;
        return false;
    }
    if (saveFailureReported)
        Log::Info(kLog("saved to " + database->Path().string() + " again after " + ToText(failedCommits) +
                       " failed tries"));
    saveFailureReported = false;
    failedCommits = 0;
    ClearDirty();
    clearAll = false;
    return true;
}

void PrefStore::WaitForDisk() {
    if (database) database->WaitForDisk();
}

// A DeleteAll counts as one change however many keys it removed; followed by two new keys, the
// count is 3.
int PrefStore::PendingChangeCount() const {
    return static_cast<int>(pendingKeys.size()) + (clearAll ? 1 : 0);
}

std::vector<PrefStore::Entry> PrefStore::List() const {
    std::vector<Entry> out;
    out.reserve(values.size());
    for (const auto& [key, value] : values)
        out.push_back({key, static_cast<Kind>(value.index()), ValueText(value)});
    // The map has no order of its own, so sorting makes the listing repeatable. Keys compare byte
    // by byte, which puts "B" before "a".
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return out;
}

// Takes a key of any kind and logs nothing, unlike the typed getters, which must be asked for the
// right kind.
std::optional<PrefStore::Entry> PrefStore::Find(std::string_view key) const {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return Entry{it->first, static_cast<Kind>(it->second.index()), ValueText(it->second)};
}

std::filesystem::path PrefStore::FilePath() const {
    return database ? database->Path() : std::filesystem::path();
}

std::uint64_t PrefStore::StatementsRun() const {
    return database ? database->StatementsRun() : 0;
}

void PrefStore::SetBusyTimeout(int milliseconds) {
    if (database) database->SetBusyTimeout(milliseconds);
}

PrefStore* PrefStore::Current() {
    return current;
}
void PrefStore::SetCurrent(PrefStore* store) {
    current = store;
}

const char* PrefStore::KindName(Kind kind) {
    switch (kind) {
        case Kind::Int:
            return "int";
        case Kind::Float:
            return "float";
        case Kind::Text:
            return "text";
    }
    // Reached only by a number outside the enum.
    return "?";
}

std::string PrefStore::ValueText(const Value& value) {
    if (auto* i = std::get_if<int>(&value)) return ToText(*i);
    if (auto* f = std::get_if<float>(&value)) return ToText(*f);
    return std::get<std::string>(value);
}

}  // namespace engine
