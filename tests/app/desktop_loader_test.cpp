// Opening the desktop runtime: the candidates in their order, the first that loads wins, and
// every way of failing gives the reason instead of a crash.
#include "app/desktop_loader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace tinttown_app;

namespace {

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class DesktopLoader : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/tinttown-loader-XXXXXX";
        dir = mkdtemp(tmpl);
        notALibrary = (dir / "libtext.so").string();
        std::ofstream(notALibrary) << "not a shared object\n";
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
    std::string notALibrary;
};

}  // namespace

TEST_F(DesktopLoader, EachFailureGivesItsReasonAndNoTable) {
    const std::string missing = (dir / "libmissing.so").string();
    struct Case {
        std::vector<std::string> candidates;
        std::vector<std::string> reasonHas;
    };
    const Case cases[] = {
        {{}, {"this build has no desktop runtime"}},
        {{missing}, {missing, "No such file"}},
        {{notALibrary}, {notALibrary}},
        // A file that is there but does not load says more than a later bare name not found.
        {{notALibrary, "libtinttown_no_such_runtime.so"}, {notALibrary}},
        {{"libtinttown_no_such_runtime.so"}, {"libtinttown_no_such_runtime.so"}},
        // A real library that is not the runtime.
        {{TINTTOWN_PLATFORM_LIBRARY}, {TINTTOWN_PLATFORM_LIBRARY, "has no tinttown_desktop_entry"}},
        // A runtime from another build, whose table matches: its build id tells it apart.
        {{TINTTOWN_STALE_RUNTIME},
         {TINTTOWN_STALE_RUNTIME,
          "is from another build of tinttown (build 0123456789abcdef, this program is build "}},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(LoadDesktop(c.candidates, &why), nullptr) << ::testing::PrintToString(c.candidates);
        for (const std::string& part : c.reasonHas)
            EXPECT_TRUE(Has(why, part)) << "'" << why << "' lacks '" << part << "'";
    }
}

#ifdef TINTTOWN_DESKTOP_LIBRARY_BUILT
TEST_F(DesktopLoader, TheBuiltRuntimeIsFoundFirstAndGivesAFullTable) {
    unsetenv("TINTTOWN_DESKTOP_LIBRARY");
    const std::vector<std::string> candidates = DesktopLibraryCandidates("tinttown");
    ASSERT_GE(candidates.size(), 2u);
    EXPECT_EQ(candidates.front(), TINTTOWN_DESKTOP_LIBRARY_BUILT);
    EXPECT_EQ(candidates.back(), std::filesystem::path(TINTTOWN_DESKTOP_LIBRARY_BUILT).filename().string());

    // Broken candidates before it are passed over.
    std::vector<std::string> tried = {(dir / "libmissing.so").string(), notALibrary};
    tried.insert(tried.end(), candidates.begin(), candidates.end());
    std::string why;
    const DesktopEntry* entry = LoadDesktop(tried, &why);
    ASSERT_NE(entry, nullptr) << why;
    EXPECT_EQ(entry->version, kDesktopEntryVersion);
    EXPECT_NE(entry->available, nullptr);
    EXPECT_NE(entry->run, nullptr);
    EXPECT_NE(entry->pushMouseEvent, nullptr);
    // No window is open, so the runtime turns the click away.
    EXPECT_FALSE(entry->pushMouseTap(1, 1));
}
#endif

TEST_F(DesktopLoader, TheEnvironmentNamesTheOnlyCandidate) {
    setenv("TINTTOWN_DESKTOP_LIBRARY", notALibrary.c_str(), 1);
    EXPECT_EQ(DesktopLibraryCandidates("tinttown"), std::vector<std::string>{notALibrary});
    unsetenv("TINTTOWN_DESKTOP_LIBRARY");
}
