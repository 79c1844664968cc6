// make_content: writes the game's generated art into the resource folder: the surface textures
// the customizations name (Textures/), the UI sprites and choice icons (UI/) and the synthesized
// sounds and music loop (Sounds/). The build runs it, so the repository keeps only this code.
// The output is deterministic (fixed hashes instead of a random source, no clock), so running it
// again rewrites the same bytes.
//
//   make_content <resource root> [expected file...]   writes every file under the root
//   make_content --list                                prints the files it makes, one a line
//   make_content --looks <resource root> <dir>...      writes the choice icons ("UI/Looks/...")
//                                                      that the .json files under each dir name
//
// With expected files (paths under the root, as the build lists them), it first checks that
// they are exactly the files it makes and writes nothing when they differ, so the build's list
// cannot drift from the generator. Each file is written beside its place and renamed into it,
// so a reader never sees half a file. Exits 1 on a write failure or a list mismatch, 2 on usage.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tools/content/content.h"
#include "tools/content/looks.h"

namespace fs = std::filesystem;

namespace {

bool WriteFile(const fs::path& file, const std::vector<uint8_t>& bytes, std::string& error) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot create " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    const fs::path temp = file.string() + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            error = "cannot write " + temp.string();
            out.close();
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, file, ec);
    if (ec) {
        error = "cannot rename " + temp.string() + " to " + file.string() + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

int WriteAll(const fs::path& root, const std::vector<content::ContentFile>& files) {
    int failures = 0;
    for (const auto& f : files) {
        std::string error;
        if (!WriteFile(root / f.path, f.make(), error)) {
            std::fprintf(stderr, "make_content: %s\n", error.c_str());
            ++failures;
        }
    }
    if (failures) return 1;
    std::printf("make_content: wrote %zu files under %s\n", files.size(), root.string().c_str());
    return 0;
}

// Icons for the looks the data names; a name the generator cannot draw fails the build.
int WriteLooks(const fs::path& root, char** dirs, int count) {
    std::vector<std::string> names, bad;
    for (int i = 0; i < count; ++i)
        for (std::string& n : content::ReferencedLooks(dirs[i], bad)) names.push_back(std::move(n));
    for (const std::string& line : bad) std::fprintf(stderr, "make_content: %s\n", line.c_str());
    if (!bad.empty()) return 1;
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return WriteAll(root, content::LookIcons(names));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: make_content <resource root> [expected file...] | make_content --list |\n"
                     "       make_content --looks <resource root> <dir>...\n");
        return 2;
    }
    if (std::string(argv[1]) == "--looks") {
        if (argc < 4) {
            std::fprintf(stderr, "usage: make_content --looks <resource root> <dir>...\n");
            return 2;
        }
        return WriteLooks(argv[2], argv + 3, argc - 3);
    }
    const std::vector<content::ContentFile> files = content::Catalog();
    if (std::string(argv[1]) == "--list") {
        for (const auto& f : files) std::printf("%s\n", f.path.c_str());
        return 0;
    }
    const fs::path root = argv[1];

    if (argc > 2) {
        std::set<std::string> made, expected(argv + 2, argv + argc);
        for (const auto& f : files) made.insert(f.path);
        int mismatches = 0;
        for (const auto& p : expected)
            if (!made.count(p)) {
                std::fprintf(stderr, "make_content: %s is expected but not made by the generator\n",
                             p.c_str());
                ++mismatches;
            }
        for (const auto& p : made)
            if (!expected.count(p)) {
                std::fprintf(stderr, "make_content: %s is made but missing from the expected files\n",
                             p.c_str());
                ++mismatches;
            }
        if (mismatches) return 1;
    }

    return WriteAll(root, files);
}
