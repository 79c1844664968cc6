// The schedule of copies to the browser's storage: a killed tab loses at most one interval.
#include "web/sync_throttle.h"

#include <gtest/gtest.h>

namespace {

TEST(SyncThrottle, CopiesAtTheFirstFrameThenOncePerInterval) {
    web::SyncThrottle t(1.0);
    struct Step {
        double now;
        bool due;
    } steps[] = {{10.0, true}, {10.5, false}, {10.999, false}, {11.0, true}, {11.2, false}, {14.0, true}};
    for (const Step& s : steps) EXPECT_EQ(t.Due(s.now), s.due) << s.now;
}

TEST(SyncThrottle, ACopyOutsideTheScheduleRestartsTheInterval) {
    web::SyncThrottle t(1.0);
    EXPECT_TRUE(t.Due(0.0));
    t.Made(0.8);  // the page was hidden
    EXPECT_FALSE(t.Due(1.5));
    EXPECT_TRUE(t.Due(1.8));
}

}  // namespace
