// Where the program keeps its files: the data dir (saves, analytics, log) and the resource root.
#pragma once
#include <filesystem>
#include <string>

namespace tinttown_app {

// --data-dir when given, else $XDG_DATA_HOME/tinttown, else ~/.local/share/tinttown.
std::filesystem::path DataDir(const std::string& given);
// --resources when given, else resources/ beside the program.
std::filesystem::path ResourceRoot(const std::string& given, const char* argv0);

}  // namespace tinttown_app
