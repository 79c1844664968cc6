// make_houses: writes the generated houses House_5 to House_49 (the five before them are made by
// hand): each template, its low-detail twin and its customizations, with the materials they
// share. Every house is built from its index (seed and style), framed by construction (each
// object's view is placed so that the object shows between the top bar and the panel on every
// phone from 9:16 to 9:21) and priced by the economy's rule. The output is deterministic, so a
// rerun writes the same bytes.
//
//   make_houses <output root>    writes every file under the root (the build tree's)
//   make_houses --list           prints the houses with their style and object count
//
// Exits 1 when a house cannot be framed or a file cannot be written, 2 on usage.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/houses/house_model.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFirst = 5, kLast = 49;

bool WriteFile(const fs::path& file, const std::string& text) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    {
        std::ifstream in(file, std::ios::binary);
        if (in) {
            std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == text) return true;  // unchanged: keep the file's time, so nothing rebuilds
        }
    }
    const fs::path temp = file.string() + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            std::fprintf(stderr, "make_houses: cannot write %s\n", temp.c_str());
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, file, ec);
    if (ec) {
        std::fprintf(stderr, "make_houses: cannot rename %s: %s\n", temp.c_str(), ec.message().c_str());
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_houses <output root> | make_houses --list\n");
        return 2;
    }
    const bool list = std::string(argv[1]) == "--list";
    std::vector<houses::File> files;
    houses::WriteSharedMaterials(files);
    for (int k = kFirst; k <= kLast; ++k) {
        houses::House h = houses::Design(k);
        std::string error;
        if (!houses::PlaceViews(h, error)) {
            std::fprintf(stderr, "make_houses: %s\n", error.c_str());
            return 1;
        }
        houses::Price(h);
        if (list) {
            int dearest = 0;
            for (const auto& o : h.objects) {
                int most = 0;
                for (const auto& c : o.choices) most = std::max(most, c.price);
                dearest += most;
            }
            std::printf("%s %s, %zu facades, %zu objects, dearest path %d\n", h.name.c_str(), h.style.c_str(),
                        h.facades.size(), h.objects.size(), dearest);
        }
        houses::Write(h, files);
    }
    if (list) return 0;
    const fs::path root = argv[1];
    int failures = 0;
    for (const auto& f : files)
        if (!WriteFile(root / f.path, f.text)) ++failures;
    if (failures) return 1;
    std::printf("make_houses: wrote %zu files under %s\n", files.size(), root.string().c_str());
    return 0;
}
