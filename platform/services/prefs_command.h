// The `tinttown prefs` command: reads and edits the preference store of a data dir, for players,
// testers and the end-to-end runs.
//   list                         KEY<TAB>KIND<TAB>VALUE lines sorted by key (in these lines a
//                                backslash, tab, CR or newline inside a key or value is written
//                                as \\, \t, \r or \n so that each entry stays on one line)
//   get KEY                      the value alone; for a missing key nothing on out, the reason on
//                                err and 1
//   set [--force] KEY int|float|text VALUE   validates VALUE for its kind, stores and commits it;
//                                a key that holds another kind is left alone (2) unless --force
//   delete KEY                   removes the key and commits; 1 for a missing key
// Values print as the store holds them (floats in general form, 7 significant digits).
// Returns 0 on success, 1 for a missing key or a store that cannot be used, 2 for wrong words or a
// bad value, each failure with a one-line reason on err. Reading never creates a store file.
#pragma once
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace engine {

int RunPrefsCommand(const std::filesystem::path& dataDir, const std::vector<std::string>& words,
                    std::ostream& out, std::ostream& err);

}  // namespace engine
