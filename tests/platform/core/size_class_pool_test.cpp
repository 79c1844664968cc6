// Under AddressSanitizer every size-class pool steps aside, so a use of a freed block of any of
// them (a routine frame, a scene object, a block SQLite was given) is reported, not read quietly
// from the pool's free list.
#include "platform/core/size_class_pool.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/core/game_object.h"
#include "platform/core/routine.h"

using namespace engine;

namespace {

FrameRoutine Waits() {
    co_await NextFrame{};
}

// Reads the first byte of freed memory in a way the compiler keeps.
void Touch(const void* freed) {
    volatile char c = *static_cast<const volatile char*>(freed);
    (void)c;
}

}  // namespace

TEST(SizeClassPoolDeathTest, AUseOfAFreedBlockIsReportedUnderAddressSanitizer) {
    if (!kPoolsStepAside) GTEST_SKIP() << "only the sanitizers see a use after free";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* pool;
        void (*useAfterFree)();
    };
    const Case cases[] = {
        {"routine frame",
         [] {
             FrameRoutine::Handle h = Waits().Release();
             h.destroy();
             (void)h.done();
         }},
        {"scene object",
         [] {
             auto* object = new GameObject("gone");
             delete object;
             Touch(object);
         }},
        {"SQLite block",
         [] {
             void* block = sqlite3_malloc(100);
             sqlite3_free(block);
             Touch(block);
         }},
    };
    for (const Case& c : cases) EXPECT_DEATH(c.useAfterFree(), "heap-use-after-free") << c.pool;
}
