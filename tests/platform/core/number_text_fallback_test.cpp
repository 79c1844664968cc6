// The C-library float conversions stand in for <charconv> where the C++ library lacks float
// support (the browser build); they must write and read exactly what the charconv path does.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/number_text.h"

namespace {

TEST(NumberTextWithC, WritesTheSameTextAsCharconv) {
    const float values[] = {
        0.f,           -0.f,      1.f,       -1.f,        0.1f,
        1.5f,          123456.7f, 1234567.f, 12345678.f,  1e-5f,
        3.4028235e38f, 1e-40f,    299.99f,   -0.0001234f, std::numeric_limits<float>::infinity()};
    for (float v : values) EXPECT_EQ(engine::FloatToTextWithC(v), engine::ToText(v)) << v;
}

TEST(NumberTextWithC, ReadsWhatCharconvReadsAndRefusesTheRest) {
    const char* texts[] = {"0",   "1.5",   "+2.25", "-3",   "1e3",   "1E-3", "12345678", ".5",
                           "5.",  "",      "+",     "++1",  " 1",    "1 ",   "0x10",     "1e",
                           "abc", "1.2.3", "-+1",   "1e99", "-1e99", "nan?", "inf",      "-inf"};
    for (const char* t : texts) {
        const auto expected = engine::ParseFloat(t);
        const auto got = engine::ParseFloatWithC(t);
        ASSERT_EQ(got.has_value(), expected.has_value()) << '"' << t << '"';
        if (got) {
            EXPECT_EQ(*got, *expected) << '"' << t << '"';
        }
    }
}

}  // namespace
