// Validation of a resource tree (the "tinttown validate" command): reads every file under root
// once through the loader's checked fetch (no symlink out of the root is followed, nothing but
// regular files within their size cap is opened), loads every scene, template and data asset
// and every file of the other registered kinds without running any hook, runs the data checks
// of their components, and prints each problem as one line to out naming the file with its
// extension (each distinct line once; the log does not echo them meanwhile). The files in
// required (resource paths of scenes, such as "Scenes/Main") must be there. Returns 1 when there
// is any problem, 0 when there is none; `checked`, when given, counts what was read.
#pragma once
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace engine {

struct ValidateSummary {
    int scenes = 0;
    int templates = 0;
    int dataAssets = 0;
    std::map<std::string, int> otherFiles;  // by extension, e.g. ".png"
    // "4 scenes, 62 templates, 301 data assets and 85 other files (.png 70, .wav 15)"
    std::string Text() const;
};

int ValidateResources(const std::filesystem::path& root, std::ostream& out,
                      const std::vector<std::string>& required = {}, ValidateSummary* checked = nullptr);

}  // namespace engine
