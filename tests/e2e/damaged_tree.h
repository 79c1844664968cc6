// A copy of the small makeover fixture to damage one thing in, and the check every damage must
// pass: `tinttown validate` exits 1 with a line naming the file and the problem, and a short
// headless run writes a clear error line about it and does not crash.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "e2e_support.h"

namespace e2e {

inline std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The fixture copied under dir/res, with helpers to damage it.
struct Tree {
    TempDir dir;
    fs::path res = dir.path / "res";
    Tree() { fs::copy(fs::path(TINTTOWN_FIXTURES_DIR) / "game/makeover", res, fs::copy_options::recursive); }
    std::string Read(const std::string& rel) const { return ReadFile(res / rel); }
    void Write(const std::string& rel, const std::string& text) const {
        std::ofstream(res / rel, std::ios::binary | std::ios::trunc) << text;
    }
    void Replace(const std::string& rel, const std::string& from, const std::string& to) const {
        std::string text = Read(rel);
        auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from << " in " << rel;
        Write(rel, text.replace(at, from.size(), to));
    }
};

struct TreeDamage {
    const char* what;
    std::function<void(Tree&)> damage;
    const char* validateLine;  // a fragment of one line that validate prints
    const char* runLine;       // a fragment of an error line of a short headless run
};

inline void ExpectRefusedAndReported(const TreeDamage& c, double runSeconds) {
    SCOPED_TRACE(c.what);
    Tree t;
    c.damage(t);
    // Each problem is a line on stderr.
    RunResult v = Tinttown("validate --resources " + t.res.string(), t.dir.path / "validate.txt");
    const std::string problems = ReadFile(t.dir.path / "validate.txt");
    EXPECT_EQ(v.exitCode, 1) << problems;
    EXPECT_NE(problems.find(c.validateLine), std::string::npos) << problems;

    const fs::path err = t.dir.path / "err.txt";
    RunResult r =
        Tinttown("--headless --autoplay --seconds " + std::to_string(runSeconds) + " --seed 3 --resources " +
                     t.res.string() + " --data-dir " + (t.dir.path / "data").string(),
                 err);
    EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1) << "exit " << r.exitCode;
    const std::string log = ReadFile(err);
    EXPECT_NE(log.find(c.runLine), std::string::npos) << log;
}

}  // namespace e2e
