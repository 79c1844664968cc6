/*
 * Turns the words of one command into an exit code: the force flag is taken out first, then the
 * verb and its word count are checked, and one handler per verb does the work. Each handler opens
 * its own store, which closes when the handler returns. Results go to out and reasons to err, with
 * the code handed back up unchanged. Word counts, kinds and number formats are checked before a
 * store is opened, so a mistyped command does not touch the data dir.
 */
#include "platform/services/prefs_command.h"

#include <cmath>
#include <memory>
#include <system_error>

#include "platform/core/number_text.h"
#include "platform/services/pref_store.h"

namespace engine {
namespace {

constexpr const char* kUsage =
    "use: prefs list | get KEY | set [--force] KEY int|float|text VALUE | delete KEY";

// Hands `code` back so that a caller can report and return in one statement.
int Fail(std::ostream& err, int code, const std::string& reason) {
    err << "prefs: " << reason << '\n';
    return code;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Keeps one entry on one line of the list.
std::string Escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            // Doubling the backslash keeps the output unambiguous: a tab becomes \t, while a
            // backslash followed by the letter t becomes \\t.
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The error_code overload does not throw; a path that cannot be examined counts as no store. The
// name has to match the file PrefStore opens.
bool StoreExists(const std::filesystem::path& dataDir) {
    std::error_code ec;
    return std::filesystem::exists(dataDir / "prefs.sqlite3", ec);
}

// OpenFile falls back to an in-memory store, where an edit would be lost, so that case becomes
// null here. Null means the reason is already on err, and callers just return 1.
std::unique_ptr<PrefStore> OpenStore(const std::filesystem::path& dataDir, std::ostream& err) {
    auto store = PrefStore::OpenFile(dataDir);
    if (!store->IsPersistent()) {
        Fail(err, 1, "cannot use the preference store in " + dataDir.string());
        return nullptr;
    }
    return store;
}

int List(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err) {
    if (!StoreExists(dataDir)) return 0;
    auto store = OpenStore(dataDir, err);
    if (!store) return 1;
    for (const auto& e : store->List())
        out << Escaped(e.key) << '\t' << PrefStore::KindName(e.kind) << '\t' << Escaped(e.value) << '\n';
    return 0;
}

int Get(const std::filesystem::path& dataDir, const std::string& key, std::ostream& out, std::ostream& err) {
    if (!StoreExists(dataDir))
        return Fail(err, 1, "no key " + Quoted(key) + " (no store in " + dataDir.string() + " yet)");
    auto store = OpenStore(dataDir, err);
    if (!store) return 1;
    auto entry = store->Find(key);
    if (!entry) return Fail(err, 1, "no key " + Quoted(key));
    // Written raw, unlike in List: a text with a newline comes out as several lines.
    out << entry->value << '\n';
    return 0;
}

// Needs exactly four words, which RunPlain has checked. There is no StoreExists test because the
// first set may create the store.
int Set(const std::filesystem::path& dataDir, const std::vector<std::string>& words, bool force,
        std::ostream& err) {
    const std::string& key = words[1];
    const std::string& kind = words[2];
    const std::string& text = words[3];
    // At most one of these gets filled; both empty after the checks means the kind is text.
    std::optional<int> asInt;
    std::optional<float> asFloat;
    if (kind == "int") {
        asInt = ParseInt(text);
        if (!asInt)
            return Fail(err, 2,
                        Quoted(text) + " is not an int (a whole number from -2147483648 to 2147483647)");
    } else if (kind == "float") {
        asFloat = ParseFloat(text);
        // SetFloat refuses a NaN without telling its caller, so it has to be caught here.
        if (!asFloat || !std::isfinite(*asFloat))
            return Fail(err, 2, Quoted(text) + " is not a float (a finite number such as 12.5 or -3e-2)");
    } else if (kind != "text") {
        return Fail(err, 2, "unknown kind " + Quoted(kind) + " (int, float or text)");
    }
    auto store = OpenStore(dataDir, err);
    if (!store) return 1;
    // The game reads a key of another kind as missing: changing the kind is asked for, not done
    // by a typo in the kind.
    if (auto held = store->Find(key); held && !force && PrefStore::KindName(held->kind) != kind) {
        const std::string heldKind = PrefStore::KindName(held->kind);
        return Fail(err, 2,
                    Quoted(key) + " holds " + (heldKind == "int" ? "an " : "a ") + heldKind + " (" +
                        Quoted(Escaped(held->value)) + "); set --force " + key + " " + kind +
                        " VALUE changes its kind");
    }
    // Tests whether a number was parsed, not its value, so 0 is stored as an int too.
    if (asInt)
        store->SetInt(key, *asInt);
    else if (asFloat)
        store->SetFloat(key, *asFloat);
    else
        store->SetString(key, text);
    // Committed here because a failure in the destructor could not reach the exit code.
    return store->Commit() ? 0 : Fail(err, 1, "could not save " + Quoted(key));
}

int Delete(const std::filesystem::path& dataDir, const std::string& key, std::ostream& err) {
    if (!StoreExists(dataDir)) return Fail(err, 1, "no key " + Quoted(key));
    auto store = OpenStore(dataDir, err);
    if (!store) return 1;
    // DeleteKey returns nothing, so a missing key must be noticed beforehand.
    if (!store->HasKey(key)) return Fail(err, 1, "no key " + Quoted(key));
    store->DeleteKey(key);
    return store->Commit() ? 0 : Fail(err, 1, "could not save the deletion of " + Quoted(key));
}

int RunPlain(const std::filesystem::path& dataDir, const std::vector<std::string>& words, bool force,
             std::ostream& out, std::ostream& err) {
    const std::string& verb = words[0];
    // Counts include the verb, and 0 marks an unknown one. A lone "get" has 1 word against 2 and
    // is told it takes 1, got 0.
    const size_t wanted = verb == "list" ? 1 : verb == "get" || verb == "delete" ? 2 : verb == "set" ? 4 : 0;
    if (wanted == 0) return Fail(err, 2, "unknown command " + Quoted(verb) + "; " + kUsage);
    // The handlers index `words` without checks and rely on this test.
    if (words.size() != wanted)
        return Fail(err, 2,
                    Quoted(verb) + " takes " + ToText(static_cast<int>(wanted - 1)) + " word(s), got " +
                        ToText(static_cast<int>(words.size() - 1)) + "; " + kUsage);
    if (verb == "list") return List(dataDir, out, err);
    if (verb == "get") return Get(dataDir, words[1], out, err);
    if (verb == "set") return Set(dataDir, words, force, err);
    return Delete(dataDir, words[1], err);
}

}  // namespace

int RunPrefsCommand(const std::filesystem::path& dataDir, const std::vector<std::string>& words,
                    std::ostream& out, std::ostream& err) {
    if (words.empty()) return Fail(err, 2, std::string("missing command; ") + kUsage);
    // set --force KEY KIND VALUE (or --force last) may change the kind a key holds.
    bool force = false;
    std::vector<std::string> plain = words;
    // Only five words can hold the flag; in a four-word set, "--force" is an ordinary key or
    // value.
    if (plain[0] == "set" && plain.size() == 5) {
        if (plain[1] == "--force" || plain[4] == "--force") {
            force = true;
            // The leading flag wins: set --force k text --force stores the text "--force" under k.
            plain.erase(plain[1] == "--force" ? plain.begin() + 1 : plain.begin() + 4);
        }
    }
    return RunPlain(dataDir, plain, force, out, err);
}

}  // namespace engine
