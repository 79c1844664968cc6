// UI image shapes: filled images cover exactly their fill amount, in the right place, and
// aspect-kept sprites keep their shape inside any rectangle.
#include "desktop/gl/ui_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using desktop::ImageShape;
using desktop::SpriteVertex;
using engine::FillMethod;
using engine::ImageType;
using engine::Vec2;
using engine::Vec3;

// A 200 x 100 rectangle with its bottom-left corner at (10, 20).
ImageShape Rect200x100() {
    ImageShape s;
    s.corners = {Vec3(10, 20, 0), Vec3(10, 120, 0), Vec3(210, 120, 0), Vec3(210, 20, 0)};
    return s;
}

float Area(const std::vector<SpriteVertex>& t) {
    float a = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        Vec2 p(t[i].position), q(t[i + 1].position), r(t[i + 2].position);
        a += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

// Whether any triangle holds the point (inclusive of edges).
bool Covers(const std::vector<SpriteVertex>& t, Vec2 p) {
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        Vec2 a(t[i].position), b(t[i + 1].position), c(t[i + 2].position);
        auto side = [](Vec2 u, Vec2 v, Vec2 w) {
            return (v.x - u.x) * (w.y - u.y) - (w.x - u.x) * (v.y - u.y);
        };
        float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
        bool neg = d1 < -1e-3f || d2 < -1e-3f || d3<-1e-3f, pos = d1> 1e-3f || d2 > 1e-3f || d3 > 1e-3f;
        if (!(neg && pos)) return true;
    }
    return false;
}

TEST(UiGeometry, APlainImageIsOneQuadWithTheSpritesCoordinates) {
    ImageShape s = Rect200x100();
    s.uvMin = Vec2(0.25f, 0.5f);
    s.uvMax = Vec2(0.75f, 1.f);
    std::vector<SpriteVertex> t;
    desktop::BuildImageTriangles(s, t);
    ASSERT_EQ(t.size(), 6u);
    EXPECT_FLOAT_EQ(Area(t), 20000.f);
    EXPECT_EQ(Vec2(t[0].position), Vec2(10, 20));
    EXPECT_EQ(t[0].uv, Vec2(0.25f, 0.5f));
    EXPECT_EQ(Vec2(t[2].position), Vec2(210, 120));
    EXPECT_EQ(t[2].uv, Vec2(0.75f, 1.f));
}

TEST(UiGeometry, FilledImagesCoverTheirAmountFromTheirOrigin) {
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        Vec2 inside, outside;  // a point that must be drawn, one that must not
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, {15, 70}, {100, 70}},   // from the left
        {FillMethod::Horizontal, 1, 0.25f, {205, 70}, {100, 70}},  // from the right
        {FillMethod::Vertical, 0, 0.3f, {110, 25}, {110, 100}},    // from the bottom
        {FillMethod::Vertical, 1, 0.3f, {110, 115}, {110, 40}},    // from the top
        // Clockwise from the bottom: a quarter covers the bottom-left quadrant's pie.
        {FillMethod::Radial360, 0, 0.25f, {30, 40}, {190, 40}},
        {FillMethod::Radial360, 2, 0.25f, {190, 110}, {30, 110}},  // from the top: top right
        {FillMethod::Radial360, 0, 0.6f, {30, 110}, {190, 40}},
    };
    for (const Case& c : cases) {
        ImageShape s = Rect200x100();
        s.type = ImageType::Filled;
        s.fillMethod = c.method;
        s.fillOrigin = c.origin;
        s.fillAmount = c.amount;
        std::vector<SpriteVertex> t;
        desktop::BuildImageTriangles(s, t);
        const char* what = c.method == FillMethod::Radial360 ? "radial" : "linear";
        EXPECT_NEAR(Area(t), 20000.f * c.amount, c.method == FillMethod::Radial360 ? 20000.f * 0.08f : 1.f)
            << what << " origin " << c.origin;
        EXPECT_TRUE(Covers(t, c.inside)) << what << " origin " << c.origin;
        EXPECT_FALSE(Covers(t, c.outside)) << what << " origin " << c.origin;
    }
}

TEST(UiGeometry, RadialFillOfASquareCoversExactlyItsShare) {
    // On a square the pie's share of the angle is its share of the area at the corners' angles.
    ImageShape s;
    s.corners = {Vec3(0, 0, 0), Vec3(0, 100, 0), Vec3(100, 100, 0), Vec3(100, 0, 0)};
    s.type = ImageType::Filled;
    s.fillMethod = FillMethod::Radial360;
    for (float amount : {0.125f, 0.25f, 0.5f, 0.875f}) {
        s.fillAmount = amount;
        std::vector<SpriteVertex> t;
        desktop::BuildImageTriangles(s, t);
        EXPECT_NEAR(Area(t), 10000.f * amount, 1.f) << amount;
    }
}

TEST(UiGeometry, EmptyAndFullFillsAreNothingAndEverything) {
    ImageShape s = Rect200x100();
    s.type = ImageType::Filled;
    for (FillMethod m : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360}) {
        s.fillMethod = m;
        std::vector<SpriteVertex> t;
        s.fillAmount = 0;
        desktop::BuildImageTriangles(s, t);
        EXPECT_TRUE(t.empty());
        s.fillAmount = 1;
        desktop::BuildImageTriangles(s, t);
        EXPECT_FLOAT_EQ(Area(t), 20000.f);
    }
}

TEST(UiGeometry, PreserveAspectFitsTheSpriteCentred) {
    ImageShape s = Rect200x100();
    s.spriteAspect = 1.f;  // a square sprite in a wide rectangle: 100 x 100 in the middle
    std::vector<SpriteVertex> t;
    desktop::BuildImageTriangles(s, t);
    EXPECT_FLOAT_EQ(Area(t), 10000.f);
    EXPECT_TRUE(Covers(t, Vec2(110, 70)));
    EXPECT_FALSE(Covers(t, Vec2(40, 70)));

    Vec2 lo, hi;
    desktop::FitAspect(100, 200, 2.f, lo, hi);  // a wide sprite in a tall rectangle
    EXPECT_EQ(lo, Vec2(0, 0.375f));
    EXPECT_EQ(hi, Vec2(1, 0.625f));
    desktop::FitAspect(0, 200, 2.f, lo, hi);  // a rectangle of no width: no fitting, no NaN
    EXPECT_EQ(lo, Vec2(0));
    EXPECT_EQ(hi, Vec2(1));
}

TEST(UiGeometry, RotatedCornersAreFollowed) {
    ImageShape s;
    // A 100 x 50 rectangle turned 90 degrees: its "bottom" edge runs up the screen.
    s.corners = {Vec3(100, 0, 0), Vec3(50, 0, 0), Vec3(50, 100, 0), Vec3(100, 100, 0)};
    s.type = ImageType::Filled;
    s.fillAmount = 0.5f;  // horizontal from the left: the first half along the bottom edge
    std::vector<SpriteVertex> t;
    desktop::BuildImageTriangles(s, t);
    EXPECT_FLOAT_EQ(Area(t), 2500.f);
    EXPECT_TRUE(Covers(t, Vec2(75, 25)));
    EXPECT_FALSE(Covers(t, Vec2(75, 75)));
}

}  // namespace
