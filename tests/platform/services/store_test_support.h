// Helpers for the service tests: a scratch data dir removed at the end of the test, and a look at
// the store file through a separate SQLite connection, so tests see what is really on disk.
#pragma once
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace services_test {

class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tinttown-services-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return dir; }
    std::filesystem::path StoreFile() const { return dir / "prefs.sqlite3"; }

  private:
    std::filesystem::path dir;
};

// One row as SQLite holds it: the kind column, SQLite's type of the value and the value as text.
struct RawRow {
    std::string kind;
    std::string type;
    std::string value;
    bool operator==(const RawRow&) const = default;
};

// Every row of prefs, read through a connection of its own; empty when the file cannot be read.
inline std::map<std::string, RawRow> ReadRawRows(const std::filesystem::path& file) {
    std::map<std::string, RawRow> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, kind, typeof(value), value FROM prefs", -1, &st, nullptr) ==
            SQLITE_OK) {
            auto text = [&](int c) {
                auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(st, c))) : std::string();
            };
            while (sqlite3_step(st) == SQLITE_ROW) rows[text(0)] = {text(1), text(2), text(3)};
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return rows;
}

// Runs SQL on the file through a connection of its own; false on any error.
inline bool ExecRaw(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// The copies of damaged store files moved aside in dir.
inline std::vector<std::filesystem::path> DamagedCopies(const std::filesystem::path& dir) {
    static const std::regex name(R"(prefs\.sqlite3\.damaged-\d{8}-\d{6}(-\d+)?)");
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (std::regex_match(e.path().filename().string(), name)) out.push_back(e.path());
    return out;
}

// Seeded bytes that are no file format.
inline std::string Garbage(size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

inline std::string ReadFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace services_test
