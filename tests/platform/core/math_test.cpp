// The rotation conventions the scene data and the game rely on.
#include <gtest/gtest.h>

#include "platform/core/math.h"
#include "platform/core/text.h"

using namespace engine;

namespace {
void ExpectVec(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}
}  // namespace

TEST(EulerConvention, WorkedValues) {
    ExpectVec(Euler(0, 90, 0) * Vec3(0, 0, 1), Vec3(1, 0, 0));
    ExpectVec(Euler(90, 0, 0) * Vec3(0, 0, 1), Vec3(0, -1, 0));
    ExpectVec(Euler(0, 0, 90) * Vec3(1, 0, 0), Vec3(0, 1, 0));
    // z first, then x, then y (fixed axes): q = qy * qx * qz.
    Quat composed = Euler(0, 90, 0) * Euler(90, 0, 0) * Euler(0, 0, 90);
    EXPECT_TRUE(SameRotation(Euler(90, 90, 90), composed));
    // (90, 90, 0): +z goes down (x), then stays down (y): -y.
    ExpectVec(Euler(90, 90, 0) * Vec3(0, 0, 1), Vec3(0, -1, 0));
    ExpectVec(Euler(90, 90, 0) * Vec3(1, 0, 0), Vec3(0, 0, -1));
}

TEST(EulerConvention, AnglesRoundTrip) {
    for (Vec3 e : {Vec3(10, 20, 30), Vec3(0, 270, 0), Vec3(45, 0, 300), Vec3(350, 5, 5)}) {
        Vec3 back = EulerAngles(Euler(e));
        EXPECT_TRUE(SameRotation(Euler(back), Euler(e))) << e.x << "," << e.y << "," << e.z;
        EXPECT_NEAR(back.x, e.x, 1e-3f);
        EXPECT_NEAR(back.y, e.y, 1e-3f);
        EXPECT_NEAR(back.z, e.z, 1e-3f);
    }
}

TEST(RotationEquality, DotThreshold) {
    EXPECT_TRUE(SameRotation(Euler(0, 10, 0), Euler(0, 10, 0)));
    EXPECT_TRUE(SameRotation(Euler(0, 10, 0), Euler(0, 10.05f, 0)));   // dot ~ 0.9999999
    EXPECT_FALSE(SameRotation(Euler(0, 10, 0), Euler(0, 10.3f, 0)));   // dot ~ 0.9999966
    EXPECT_FALSE(SameRotation(Euler(0, 0, 0), Euler(0, 180, 0)));
}

TEST(NumbersAsText, GeneralFormSevenDigits) {
    EXPECT_EQ(ToText(-12), "-12");
    EXPECT_EQ(ToText(2.5f), "2.5");
    EXPECT_EQ(ToText(1.f / 3.f), "0.3333333");
    EXPECT_EQ(ToText(1234567.f), "1234567");
    EXPECT_EQ(ToText(12345678.f), "1.234568e+07");
    EXPECT_EQ(ToText(0.f), "0");
    EXPECT_EQ(Format("There's no consumable with the given id ({0})", {"gems"}),
              "There's no consumable with the given id (gems)");
    EXPECT_EQ(ParseInt("42"), 42);
    EXPECT_FALSE(ParseInt("4x").has_value());
    EXPECT_FALSE(ParseFloat("").has_value());
}
