// Weighted picks: the errors, the acceptance tolerance and the distribution.
#include "utilities/helpers/random_weighted.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/core/log.h"
#include "platform/core/random.h"

using ZUtilities::RandomWeighted;
using ZUtilities::WeightedNumber;

namespace {
std::map<int, double> Frequencies(int min, int max, const std::vector<WeightedNumber>& table, int draws) {
    engine::Random::Seed(12345);
    std::map<int, double> f;
    for (int i = 0; i < draws; ++i) f[RandomWeighted::PickRandom(min, max, table)] += 1.0 / draws;
    return f;
}
}  // namespace

TEST(RandomWeighted, BadRequestsAreReportedAndGiveMinusOne) {
    engine::LogCapture cap;
    EXPECT_EQ(RandomWeighted::PickRandom(5, 4, {}), -1);
    EXPECT_TRUE(cap.Contains("Minimum value is greater than maximum value!"));
    EXPECT_EQ(RandomWeighted::PickRandom(1, 4, {WeightedNumber(2, 0.7f), WeightedNumber(3, 0.4f)}), -1);
    EXPECT_TRUE(cap.Contains("The used weight table is greater than 1!"));
    EXPECT_EQ(cap.ErrorCount(), 2);

    cap.Clear();
    int v = RandomWeighted::PickRandom(1, 4, {WeightedNumber(2, 0.5f), WeightedNumber(3, 0.5005f)});
    EXPECT_GE(v, 1);  // 1.0005 is within the tolerance
    EXPECT_LE(v, 4);
    EXPECT_EQ(cap.ErrorCount(), 0);
}

TEST(RandomWeighted, TableEntriesKeepTheirProbabilityAndTheRestShare) {
    auto f = Frequencies(1, 4, {WeightedNumber(2, 0.5f)}, 60000);
    EXPECT_NEAR(f[2], 0.5, 0.01);
    for (int n : {1, 3, 4}) EXPECT_NEAR(f[n], 1.0 / 6, 0.01) << n;
    EXPECT_EQ(f.size(), 4u);

    auto g = Frequencies(0, 9, {WeightedNumber(0, 0.05f), WeightedNumber(9, 0.45f)}, 60000);
    EXPECT_NEAR(g[0], 0.05, 0.008);
    EXPECT_NEAR(g[9], 0.45, 0.01);
    for (int n = 1; n <= 8; ++n) EXPECT_NEAR(g[n], 0.0625, 0.008) << n;
}

TEST(RandomWeighted, EdgesOfTheRangeAndFullTables) {
    EXPECT_EQ(RandomWeighted::PickRandom(7, 7, {}), 7);
    // Every number has an entry: nothing is left to share and nothing divides by zero.
    auto f = Frequencies(1, 2, {WeightedNumber(1, 0.25f), WeightedNumber(2, 0.75f)}, 40000);
    EXPECT_NEAR(f[1], 0.25, 0.01);
    EXPECT_NEAR(f[2], 0.75, 0.01);
    // A table short of 1 with no one to share: the last number absorbs the rest.
    auto s = Frequencies(1, 2, {WeightedNumber(1, 0.2f), WeightedNumber(2, 0.2f)}, 40000);
    EXPECT_NEAR(s[1], 0.2, 0.01);
    EXPECT_NEAR(s[2], 0.8, 0.01);
    // Zero weights are never picked (except by the v = 0 corner).
    auto z = Frequencies(1, 3, {WeightedNumber(1, 0.f), WeightedNumber(3, 0.f)}, 20000);
    EXPECT_LT(z[1], 0.001);
    EXPECT_EQ(z.count(3), 0u);
    EXPECT_GT(z[2], 0.99);
}
