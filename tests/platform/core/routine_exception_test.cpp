// An exception escaping a routine ends the program; the last log line says what was thrown
// and whose routine threw it, so the crash can be traced without a debugger.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
class Thrower : public Component {};

FrameRoutine ThrowsAfter(int waits, bool standard) {
    for (int i = 0; i < waits; ++i) co_await NextFrame{};
    if (standard) throw std::runtime_error("the paint ran out");
    throw 42;
}

std::string LastLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return last;
}
}  // namespace

TEST(RoutineExceptionDeathTest, TheLastLogLineNamesWhatWasThrownTheOwnerAndItsType) {
    struct Case {
        int waits;  // 0: thrown in the first step, inside the start call
        bool standard;
        const char* what;
    };
    for (Case c : {Case{0, true, "the paint ran out"}, Case{2, true, "the paint ran out"},
                   Case{1, false, "not a std::exception"}}) {
        const fs::path file = fs::path(testing::TempDir()) / "routine_exception_test.log";
        fs::remove(file);
        EXPECT_DEATH(
            {
                Log::SetFile(file);
                Engine e;
                Thrower* t = e.scene().CreateObject("Paint Bucket")->AddComponent<Thrower>();
                t->StartRoutine(ThrowsAfter(c.waits, c.standard));
                e.RunFrames(5);
                Log::Info("still running");
            },
            "");
        std::string last = LastLine(file);
        EXPECT_NE(last.find(c.what), std::string::npos) << last;
        EXPECT_NE(last.find("'Paint Bucket'"), std::string::npos) << last;
        EXPECT_NE(last.find("Thrower"), std::string::npos) << last;
        fs::remove(file);
    }
}
