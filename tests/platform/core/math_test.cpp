// The rotation conventions the scene data and the game rely on.
#include "platform/core/math.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/number_text.h"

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

namespace {
// Degrees apart on the circle, so 359.999 and 0 count as close.
float CircleGap(float a, float b) {
    return std::fabs(std::remainder(a - b, 360.f));
}
}  // namespace

// Within a degree of x = +-90 the y and z turns are nearly one axis; each must still come back
// to well under a hundredth of a degree. Quaternions (w, x, y, z) worked out by hand as qy*qx*qz.
TEST(EulerConvention, AnglesNextToTheVerticalComeBackExactly) {
    struct Case {
        Quat q;
        Vec3 angles;
    } cases[] = {
        {Quat(0.707205575f, 0.701613066f, 0.062931745f, -0.060323915f), Vec3(89.5f, 30, 20)},
        {Quat(-0.094742830f, 0.089847324f, -0.702928938f, -0.699172484f), Vec3(270.5f, 120, 45)},
        {Quat(-0.061788102f, -0.061468685f, 0.705011799f, -0.703819717f), Vec3(89.9f, 200, 10)},
        {Quat(0.657181948f, -0.649349176f, -0.267586307f, -0.273596604f), Vec3(270.8f, 15, 300)},
        {Quat(0.713250449f, 0.700909264f, 0, 0), Vec3(89, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.angles.x << "," << c.angles.y << "," << c.angles.z);
        Quat built = Euler(c.angles);
        EXPECT_GT(std::fabs(glm::dot(built, c.q)), 1 - 1e-6f);
        Vec3 back = EulerAngles(c.q);
        EXPECT_LT(CircleGap(back.x, c.angles.x), 0.002f) << back.x;
        EXPECT_LT(CircleGap(back.y, c.angles.y), 0.002f) << back.y;
        EXPECT_LT(CircleGap(back.z, c.angles.z), 0.002f) << back.z;
    }
}

// On the vertical only y - z (x = 90) or y + z (x = 270) is defined: the whole turn goes on y.
TEST(EulerConvention, OnTheVerticalTheWholeTurnGoesOnY) {
    struct Case {
        Vec3 given, want;
    } cases[] = {
        {Vec3(90, 40, 0), Vec3(90, 40, 0)},
        {Vec3(90, 40, 25), Vec3(90, 15, 0)},
        {Vec3(270, 40, 25), Vec3(270, 65, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.given.x << "," << c.given.y << "," << c.given.z);
        Vec3 back = EulerAngles(Euler(c.given));
        EXPECT_LT(CircleGap(back.x, c.want.x), 0.002f) << back.x;
        EXPECT_LT(CircleGap(back.y, c.want.y), 0.002f) << back.y;
        EXPECT_LT(CircleGap(back.z, c.want.z), 0.002f) << back.z;
    }
}

TEST(RotationEquality, DotThreshold) {
    EXPECT_TRUE(SameRotation(Euler(0, 10, 0), Euler(0, 10, 0)));
    EXPECT_TRUE(SameRotation(Euler(0, 10, 0), Euler(0, 10.05f, 0)));  // dot ~ 0.9999999
    EXPECT_FALSE(SameRotation(Euler(0, 10, 0), Euler(0, 10.3f, 0)));  // dot ~ 0.9999966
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
