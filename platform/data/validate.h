// Validation of a resource tree (the "tinttown validate" command): loads every scene, template
// and data asset under root, and every file of the other registered kinds, without running any
// hook, and prints each problem as one line to out (each distinct line once; the log does not
// echo them meanwhile). Returns 1 when there is any problem, 0 when there is none.
#pragma once
#include <filesystem>
#include <ostream>

namespace engine {

int ValidateResources(const std::filesystem::path& root, std::ostream& out);

}  // namespace engine
