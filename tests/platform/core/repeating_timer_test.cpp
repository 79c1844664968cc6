// Repeating timers (the vault tick): a tick calls the stored callback where it lies, so it
// allocates nothing however much the callback captures, and a callback may add timers.
#include <gtest/gtest.h>

#include <array>

#include "platform/core/engine.h"
#include "support/counting_allocator.h"

using namespace engine;

namespace {
class Vault : public Component {};
constexpr double kStep = 0.125;  // exact in binary, so one tick lands in every frame
}  // namespace

TEST(RepeatingTimer, ATickAllocatesNothingWithACaptureFarOverTheInlineBuffer) {
#ifdef TINTTOWN_NO_ALLOCATION_COUNT
    GTEST_SKIP() << "allocations are not counted under the sanitizers";
#else
    Engine e;
    auto* vault = e.scene().CreateObject("vault")->AddComponent<Vault>();
    std::array<double, 8> coins{};  // 64 bytes: kept on the heap by std::function
    coins[0] = 1;
    double total = 0;
    e.RunFrame(kStep);
    vault->InvokeRepeating([coins, &total] { total += coins[0]; }, float(kStep), float(kStep));
    e.RunFrames(3, kStep);  // settle the frame loop's own buffers
    const double before = total;
    bench::AllocationCount count;
    e.RunFrames(40, kStep);
    EXPECT_EQ(count.made(), 0);
    EXPECT_EQ(total - before, 40.0);
#endif
}

TEST(RepeatingTimer, ACallbackThatAddsTimersRunsOnOnItsOwnCapture) {
    Engine e;
    auto* vault = e.scene().CreateObject("vault")->AddComponent<Vault>();
    struct State {
        Vault* vault;
        int ticks = 0;
        int added = 0;
    } s{vault};
    e.RunFrame(kStep);
    // One pointer of capture: stored inside the std::function, so moving it would show.
    vault->InvokeRepeating(
        [&s] {
            if (s.ticks == 0)
                for (int i = 0; i < 32; ++i)
                    s.vault->InvokeRepeating([&s] { ++s.added; }, float(kStep), float(kStep));
            ++s.ticks;  // reads the capture after the adds
        },
        float(kStep), float(kStep));
    e.RunFrames(3, kStep);
    EXPECT_EQ(s.ticks, 3);
    EXPECT_EQ(s.added, 32 * 2);  // the new timers start from the next frame
}
