// Where the program keeps its files: the data dir (saves, analytics, log) and the resource root.
#pragma once
#include <filesystem>
#include <string>

namespace tinttown_app {

// --data-dir when given, else $XDG_DATA_HOME/tinttown, else ~/.local/share/tinttown.
std::filesystem::path DataDir(const std::string& given);
// What a path given as a directory is instead ("a file", "a FIFO", "a device", ...); empty
// when it is a directory, does not exist yet or cannot be looked at.
std::string NotADirectory(const std::filesystem::path& path);
// The folder the running program is in (from /proc/self/exe, else argv[0]).
std::filesystem::path ProgramDir(const char* argv0);
// --resources when given, else resources/ beside the program, else an install's
// ../share/tinttown/resources from the program's folder.
std::filesystem::path ResourceRoot(const std::string& given, const char* argv0);

}  // namespace tinttown_app
