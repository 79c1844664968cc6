// The desktop runtime is opened only for a window: every other mode runs without mapping SDL,
// GL, OpenAL, X11 or ALSA, and a runtime that cannot be opened is said in one line.
#include <cstdlib>

#include "tests/e2e/e2e_support.h"

using namespace e2e;

namespace {

// A file that cannot be opened gives an empty string, so a check for text in it fails with an
// empty message instead of throwing.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The window libraries, as the dynamic loader names the files it opens.
const char* const kWindowLibraries[] = {"libtinttown_desktop", "libSDL2",  "libopenal", "libepoxy", "libX11",
                                        "libasound",           "libimgui", "libGL"};

}  // namespace

TEST(DesktopRuntime, ModesWithoutAWindowNeverOpenTheWindowLibraries) {
    TempDir dir;
    const std::string data = " --data-dir " + (dir.path / "data").string();
    // The first four modes share one data dir and run in this order, so prefs list works on the
    // state the two headless games left there.
    const std::string modes[] = {
        "--headless --seconds 0.05 --dt 0.016666666666666666" + data,
        "--headless --autoplay --levels 1 --seed 3" + data,
        "prefs list" + data,
        "prefs set SOME_KEY int 4" + data,
        "validate",
        "simulate --levels 1 --profile passer",
    };
    for (const std::string& mode : modes) {
        // The loader adds a dot and the process id to this name, one file for each process, such
        // as loader.txt.4711. That is why the files are found by prefix below and joined into one
        // text.
        const fs::path files = dir.path / "loader.txt";
        // LD_DEBUG=files lists every object the loader opens, dlopen included.
        auto r = testsupport::RunProcess("env LD_DEBUG=files LD_DEBUG_OUTPUT=" + files.string() + " " +
                                         TINTTOWN_BIN + " " + mode + " >/dev/null 2>&1");
        EXPECT_EQ(r.exitCode, 0) << mode << (r.timedOut ? ": killed at the deadline" : "");
        std::string opened;
        for (const auto& e : fs::directory_iterator(dir.path))
            if (e.path().filename().string().rfind("loader.txt", 0) == 0) {
                opened += ReadAll(e.path());
                // Removed so that the next mode is judged by its own listing and not by what an
                // earlier one opened.
                fs::remove(e.path());
            }
        // The checks below look for something absent and would pass on an empty listing. A library
        // the program does load must be listed first to show that the tracing worked.
        ASSERT_NE(opened.find("libtinttown_platform"), std::string::npos)
            << mode << ": the loader listed nothing";
        // The name is matched as a prefix after "file=", so a version suffix does not matter:
        // libSDL2 also finds file=libSDL2-2.0.so.0.
        for (const char* lib : kWindowLibraries)
            EXPECT_EQ(opened.find(std::string("file=") + lib), std::string::npos)
                << mode << " opened " << lib;
    }
}

TEST(DesktopRuntime, ARuntimeThatCannotBeOpenedIsSaidAndNothingIsSaved) {
    TempDir dir;
    const fs::path err = dir.path / "stderr.txt";
    const fs::path data = dir.path / "data";
    // The path lies in the new temporary directory, where nothing creates the library, so opening
    // it has to fail.
    const std::string missing = (dir.path / "libtinttown_desktop.so").string();
    auto r = testsupport::RunProcess("env TINTTOWN_DESKTOP_LIBRARY=" + missing + " " + TINTTOWN_BIN +
                                     " --seconds 0.1 --data-dir " + data.string() + " 2>" + err.string());
    EXPECT_EQ(r.exitCode, 1) << (r.timedOut ? "killed at the deadline" : "");
    const std::string said = ReadAll(err);
    EXPECT_NE(said.find("tinttown: the desktop runtime could not be loaded: " + missing +
                        ": cannot open shared object file"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("; use --headless"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(data / "prefs.sqlite3"));
}
