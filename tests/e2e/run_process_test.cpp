// The deadline every whole-program run has: a run that hangs is killed with what it started.
#include "tests/support/run_process.h"

#include <gtest/gtest.h>

#include <chrono>

TEST(RunProcess, AHangingRunIsKilledAtItsDeadlineWithItsChildren) {
    const auto start = std::chrono::steady_clock::now();
    // The shell's child keeps stdout open: the whole group must go for the run to end.
    auto r = testsupport::RunProcess("echo started; sleep 30 & sleep 30", 0.5);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(r.timedOut);
    EXPECT_EQ(r.exitCode, -1);
    EXPECT_EQ(r.out, "started\n");
    EXPECT_LT(took, 10);

    auto quick = testsupport::RunProcess("echo done; exit 3", 10);
    EXPECT_FALSE(quick.timedOut);
    EXPECT_EQ(quick.exitCode, 3);
    EXPECT_EQ(quick.out, "done\n");
}
