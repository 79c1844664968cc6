// Confinement, watched from outside: the real program runs under strace on damaged resource
// trees (a symlink out of the root, ".." in resource names of a scene and a template, a save
// whose house name points outside), playing headless and as `validate`, and opens no file
// outside the resource root, the data dir and the system's own few (listed below). Outside the
// root lies a valid copy of every file those names reach, so a leak would be a real read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <set>

#include "e2e_support.h"

using namespace e2e;

namespace {

bool HasPrefix(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

bool Under(const fs::path& file, const fs::path& dir) {
    const std::string d = dir.string() + "/";
    return file == dir || HasPrefix(file.string(), d);
}

// What a program may open besides its own two folders: the loader's and the C library's files.
bool SystemFile(const fs::path& file) {
    const std::string f = file.string();
    static const char* const exact[] = {"/etc/ld.so.cache", "/etc/ld.so.preload", "/etc/localtime"};
    for (const char* e : exact)
        if (f == e) return true;
    static const char* const folders[] = {"/dev/",
                                          "/proc/",
                                          "/sys/",
                                          "/etc/fonts/",
                                          "/usr/share/fonts/",
                                          "/usr/share/zoneinfo/",
                                          "/usr/lib/locale/",
                                          "/usr/share/locale/"};
    for (const char* d : folders)
        if (HasPrefix(f, d)) return true;
    // Shared libraries, from the system and from the build (the program's run path).
    const std::string name = file.filename().string();
    const bool sharedObject =
        name.size() > 3 && (name.ends_with(".so") || name.find(".so.") != std::string::npos);
    const fs::path build = fs::path(TINTTOWN_BIN).parent_path().parent_path();
    for (const char* d : {"/lib/", "/lib64/", "/usr/lib/", "/usr/lib64/", "/usr/local/lib/"})
        if (HasPrefix(f, d) && sharedObject) return true;
    return sharedObject && Under(file, build);
}

// Every path the traced processes passed to open, openat or openat2 (whatever the result),
// made absolute: strace -y prints a directory descriptor's path beside it.
std::vector<fs::path> OpenedPaths(const fs::path& trace, std::vector<std::string>& unreadable) {
    static const std::regex call(
        R"(\b(open|openat|openat2)\((?:(AT_FDCWD|\d+)(?:<([^>]*)>)?, )?"((?:[^"\\]|\\.)*)\")");
    std::vector<fs::path> out;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, call)) {
            if (line.find("open") != std::string::npos && line.find('"') != std::string::npos &&
                std::regex_search(line, std::regex(R"(\bopen(at2?)?\()")))
                unreadable.push_back(line);
            continue;
        }
        fs::path p = m[4].str();
        if (p.is_relative()) {
            // open() has no directory argument; a descriptor without its path cannot be placed.
            if (m[2].matched && m[2].str() != "AT_FDCWD" && !m[3].matched) {
                unreadable.push_back(line);
                continue;
            }
            p = (m[3].matched ? fs::path(m[3].str()) : fs::current_path()) / p;
        }
        out.push_back(p.lexically_normal());
    }
    return out;
}

struct Damaged {
    TempDir dir;
    fs::path res = dir.path / "res";
    fs::path outside = dir.path / "outside";
    fs::path data = dir.path / "data";

    Damaged() {
        const fs::path shipped = fs::path(TINTTOWN_RESOURCES_DIR);
        fs::copy(shipped, res, fs::copy_options::recursive);
        fs::create_directories(outside / "Materials");
        // A symlink out of the root, for a file and for a folder.
        fs::rename(res / "Materials/Paint.json", outside / "Materials/Paint.json");
        fs::create_symlink(outside / "Materials/Paint.json", res / "Materials/Paint.json");
        fs::copy_file(outside / "Materials/Paint.json", outside / "Materials/Extra.json");
        fs::create_directory_symlink(outside / "Materials", res / "Elsewhere");
        // ".." in resource names of the start scene and of a house template.
        fs::copy_file(outside / "Materials/Paint.json", outside / "Secret.json");
        ReplaceFirst(res / "Scenes/Main.json", "\"Materials/Cone\"", "\"../outside/Secret\"");
        ReplaceFirst(res / "Houses/House_0.json", "\"Materials/Paint\"", "\"../outside/Secret\"");
        // A save whose city record names a house outside.
        fs::copy_file(res / "Houses/House_0.json", outside / "House_0.json");
        EXPECT_EQ(Tinttown("prefs set CURRENT_LEVEL int 2 --data-dir " + data.string()).exitCode, 0);
        EXPECT_EQ(Tinttown("prefs set CITY_OCCUPIED_SPOTS int 1 --data-dir " + data.string()).exitCode, 0);
        EXPECT_EQ(Tinttown("prefs set SPOT_0HOUSE text 1,../outside/House_0,0,-1 --data-dir " + data.string())
                      .exitCode,
                  0);
    }
    static void ReplaceFirst(const fs::path& file, const std::string& from, const std::string& to) {
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from << " in " << file;
        text.replace(at, from.size(), to);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
};

bool HaveStrace() {
    return std::system("command -v strace >/dev/null 2>&1") == 0;
}

}  // namespace

TEST(EndToEndConfinement, NoFileOutsideTheRootTheDataDirAndTheSystemIsOpened) {
    if (!HaveStrace()) GTEST_SKIP() << "strace is not installed (scripts/setup.sh installs it)";
    Damaged t;
    const fs::path root = fs::canonical(t.res);
    const fs::path data = fs::weakly_canonical(t.data);
    struct Mode {
        const char* what;
        std::string args;
    };
    const std::vector<Mode> modes = {
        {"headless play", "--headless --autoplay --seconds 8 --seed 1 --resources " + t.res.string() +
                              " --data-dir " + t.data.string()},
        {"validate", "validate --resources " + t.res.string()},
    };
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.what);
        const fs::path trace = t.dir.path / "trace.txt";
        const std::string cmd =
            "strace -f -y -e trace=open,openat,openat2,stat,newfstatat,statx,readlink,access -o " +
            trace.string() + " " + TINTTOWN_BIN + " " + mode.args + " >/dev/null 2>" +
            (t.dir.path / "err.txt").string();
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        const int code = WEXITSTATUS(status);
        EXPECT_TRUE(code == 0 || code == 1) << "exit " << code;

        std::vector<std::string> unreadable;
        const std::vector<fs::path> opened = OpenedPaths(trace, unreadable);
        EXPECT_GT(opened.size(), 10u) << "the trace holds the program's opens";
        EXPECT_TRUE(unreadable.empty()) << unreadable.front();
        std::set<std::string> leaks;
        bool sawRoot = false;
        for (const fs::path& p : opened) {
            // A path inside the root counts only if it stays there with links resolved.
            std::error_code ec;
            const fs::path real = fs::weakly_canonical(p, ec);
            const fs::path& where = ec ? p : real;
            if (Under(where, root)) {
                sawRoot = true;
                continue;
            }
            if (Under(where, data) || SystemFile(p)) continue;
            leaks.insert(p.string() + (where != p ? " -> " + where.string() : ""));
        }
        EXPECT_TRUE(sawRoot);
        std::string list;
        for (const std::string& l : leaks) list += "  " + l + "\n";
        EXPECT_TRUE(leaks.empty()) << "opened outside:\n" << list;
    }
}
