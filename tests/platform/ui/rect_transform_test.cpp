// UI rectangles: canvas scaling, anchors and pivots on portrait and landscape screens, nesting,
// immediate re-layout, direct transform moves and the screen-point conversions.
#include <gtest/gtest.h>

#include "platform/core/transform.h"
#include "platform/input/input_feed.h"
#include "platform/ui/rect_transform_utility.h"
#include "tests/platform/ui/ui_test_support.h"

using namespace engine;
using ui_test::RectSpec;

namespace {

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

class RectLayout : public ui_test::UiFixture {};

}  // namespace

TEST(CanvasScale, BlendsWidthAndHeightInLogSpace) {
    struct Case {
        Vec2 screen;
        float match;
        float expected;
    } cases[] = {
        {{1080, 1920}, 0.5f, 1.f},        {{2160, 3840}, 0.5f, 2.f}, {{1920, 1080}, 0.5f, 1.f},
        {{1080, 2340}, 0.5f, 1.1039701f}, {{1080, 2340}, 0.f, 1.f},  {{1080, 2340}, 1.f, 1.21875f},
        {{540, 960}, 0.5f, 0.5f},         {{0, 960}, 0.5f, 1.f},  // a zero size guards to 1
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Canvas::ScaleForScreen(c.screen, {1080, 1920}, c.match), c.expected, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

TEST_F(RectLayout, CanvasCoversTheScreenInCanvasUnits) {
    InputFeed::SetScreen(2160, 3840);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.f);
    RectTransform* rt = canvas->rectTransform();
    ASSERT_NE(rt, nullptr);
    ExpectRect(rt->rect(), -540, -960, 1080, 1920);
    ExpectRect(rt->GetWorldRect(), 0, 0, 2160, 3840);

    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas->scaleFactorValue = 4;
    ExpectRect(rt->GetWorldRect(), 0, 0, 2160, 3840);
    ExpectRect(rt->rect(), -270, -480, 540, 960);
}

TEST_F(RectLayout, AnchorsAndPivotPlaceRectanglesOnPortraitAndLandscapeScreens) {
    RectSpec corner;  // a 200 x 100 button hanging 20 left and 30 down from the top-right corner
    corner.anchorMin = corner.anchorMax = corner.pivot = Vec2(1, 1);
    corner.position = Vec2(-20, -30);
    corner.size = Vec2(200, 100);
    RectTransform* button = MakeRect("Corner", nullptr, corner);

    RectSpec band;  // bottom half of the screen, 20 units in from every edge
    band.anchorMin = Vec2(0, 0);
    band.anchorMax = Vec2(1, 0.5f);
    band.size = Vec2(-40, -40);
    RectTransform* stretched = MakeRect("Band", nullptr, band);

    RectSpec inner;  // 50 x 50 at (10, 10) from the button's lower-left corner
    inner.anchorMin = inner.anchorMax = inner.pivot = Vec2(0, 0);
    inner.position = Vec2(10, 10);
    inner.size = Vec2(50, 50);
    RectTransform* child = MakeRect("Icon", &button->gameObject(), inner);

    struct Case {
        int w, h;
        Rect corner, band, icon;
    } cases[] = {
        {1080, 1920, {860, 1790, 200, 100}, {20, 20, 1040, 920}, {870, 1800, 50, 50}},
        {1920, 1080, {1700, 950, 200, 100}, {20, 20, 1880, 500}, {1710, 960, 50, 50}},
        // Scale 2 on both: positions and sizes double in pixels.
        {2160, 3840, {1720, 3580, 400, 200}, {40, 40, 2080, 1840}, {1740, 3600, 100, 100}},
        {3840, 2160, {3400, 1900, 400, 200}, {40, 40, 3760, 1000}, {3420, 1920, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        InputFeed::SetScreen(c.w, c.h);
        ExpectRect(button->GetWorldRect(), c.corner.x, c.corner.y, c.corner.width, c.corner.height);
        ExpectRect(stretched->GetWorldRect(), c.band.x, c.band.y, c.band.width, c.band.height);
        ExpectRect(child->GetWorldRect(), c.icon.x, c.icon.y, c.icon.width, c.icon.height);
        EXPECT_EQ(button->anchoredPosition(), Vec2(-20, -30));  // layout values stay as set
    }
}

TEST_F(RectLayout, ChangesApplyAtOnceToTheRectangleAndItsChildren) {
    RectSpec panel;
    panel.anchorMin = panel.anchorMax = Vec2(0, 0);
    panel.pivot = Vec2(0, 0);
    panel.position = Vec2(100, 100);
    panel.size = Vec2(400, 200);
    RectTransform* parent = MakeRect("Panel", nullptr, panel);
    RectSpec badge;  // centred on the panel's top-right corner
    badge.anchorMin = badge.anchorMax = Vec2(1, 1);
    badge.size = Vec2(40, 40);
    RectTransform* child = MakeRect("Badge", &parent->gameObject(), badge);
    ExpectRect(child->GetWorldRect(), 480, 280, 40, 40);
    ExpectRect(parent->rect(), 0, 0, 400, 200);

    parent->SetSizeDelta(Vec2(600, 300));
    ExpectRect(child->GetWorldRect(), 680, 380, 40, 40);
    EXPECT_FLOAT_EQ(child->transform().position().x, 700);  // the transform moved too, not only the query

    parent->SetPivot(Vec2(0.5f, 0.5f));  // the pivot moves to the anchored point, the rect with it
    ExpectRect(parent->GetWorldRect(), -200, -50, 600, 300);
    ExpectRect(child->GetWorldRect(), 380, 230, 40, 40);

    parent->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_FLOAT_EQ(parent->rect().width, 100);
    parent->SetOffsetMin(Vec2(0, 0));  // lower-left corner to its anchor, upper-right stays
    ExpectRect(parent->GetWorldRect(), 0, 0, 150, 250);
}

TEST_F(RectLayout, DirectTransformMovesAreKeptAndReadBack) {
    RectSpec s;
    s.anchorMin = s.anchorMax = Vec2(0.5f, 0.5f);
    RectTransform* rt = MakeRect("Unit", nullptr, s);
    rt->transform().SetPosition(Vec3(100, 200, 0));  // a tween writes the world position in pixels
    EXPECT_EQ(rt->anchoredPosition(), Vec2(100 - 540, 200 - 960));
    ExpectRect(rt->GetWorldRect(), 50, 150, 100, 100);
    InputFeed::SetScreen(2160, 3840);  // it then follows its anchor like any other rectangle
    ExpectRect(rt->GetWorldRect(), 2 * (540 + 100 - 540) - 100, 2 * (960 + 200 - 960) - 100, 200, 200);

    InputFeed::SetScreen(1080, 1920);
    RectSpec holderSpec;
    holderSpec.anchorMin = holderSpec.anchorMax = holderSpec.pivot = Vec2(0, 0);
    holderSpec.position = Vec2(300, 300);
    holderSpec.size = Vec2(200, 200);
    RectTransform* holder = MakeRect("Holder", nullptr, holderSpec);
    Rect before = rt->GetWorldRect();
    rt->transform().SetParent(&holder->transform(), true);  // keeps its place on screen
    ExpectRect(rt->GetWorldRect(), before.x, before.y, before.width, before.height);
    Vec2 kept = rt->anchoredPosition();
    rt->transform().SetParent(&canvasObject->transform(), false);  // keeps its layout values
    engine.RunFrame();  // the frame's layout pass places it in the new parent
    EXPECT_EQ(rt->anchoredPosition(), kept);
    ExpectRect(rt->GetWorldRect(), 540 + kept.x - 50, 960 + kept.y - 50, 100, 100);
}

TEST_F(RectLayout, ScreenPointsConvertThroughScaleAndRotation) {
    InputFeed::SetScreen(2160, 3840);  // scale 2
    RectSpec s;
    s.size = Vec2(200, 100);
    RectTransform* rt = MakeRect("Card", nullptr, s);  // centred on the screen
    Vec2 local;
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, Vec2(1080 + 100, 1920 - 50), local));
    EXPECT_NEAR(local.x, 50, 1e-3f);
    EXPECT_NEAR(local.y, -25, 1e-3f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rt, Vec2(1080 + 199, 1920)));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rt, Vec2(1080 + 201, 1920)));

    rt->transform().localRotation = Euler(0, 0, 45);
    // The bounds grow to the rotated corners; a point in the bounds' corner is outside the card.
    Rect bounds = rt->GetWorldRect();
    EXPECT_GT(bounds.width, 400);
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rt, bounds.min() + Vec2(5, 5)));
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rt, Vec2(1080, 1920)));

    rt->transform().localRotation = Euler(0, 90, 0);  // edge-on: nothing converts
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, Vec2(1080, 1920), local));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rt, Vec2(1080, 1920)));
}

TEST_F(RectLayout, ARectangleScaledFlatInXOrYHasNoPointUnderTheScreen) {
    RectSpec holderSpec;
    holderSpec.size = Vec2(400, 400);
    RectTransform* holder = MakeRect("Holder", nullptr, holderSpec);  // centred at (540, 960)
    RectSpec cardSpec;
    cardSpec.size = Vec2(200, 100);
    RectTransform* card = MakeRect("Card", &holder->gameObject(), cardSpec);
    const Vec2 inside(540 + 40, 960 - 20);
    struct Case {
        const char* what;
        Vec3 holderScale, cardScale;
        bool hit;
    } cases[] = {
        {"whole", {1, 1, 1}, {1, 1, 1}, true},
        {"flat in z: still a whole rectangle on screen", {1, 1, 1}, {1, 1, 0}, true},
        {"parent flat in z", {1, 1, 0}, {1, 1, 1}, true},
        {"flat in x", {1, 1, 1}, {0, 1, 1}, false},
        {"flat in y", {1, 1, 1}, {1, 0, 1}, false},
        {"parent flat in x", {0, 1, 1}, {1, 1, 1}, false},
        {"parent collapsed to a point", {0, 0, 0}, {1, 1, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        holder->transform().localScale = c.holderScale;
        card->transform().localScale = c.cardScale;
        Vec2 local(-1234);
        EXPECT_EQ(RectTransformUtility::ScreenPointToLocalPointInRectangle(*card, inside, local), c.hit);
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(*card, inside), c.hit);
        // Flat on a line through the pivot, no point at all may count as inside.
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(*card, Vec2(540, 960)), c.hit);
        if (c.hit) {
            EXPECT_NEAR(local.x, 40, 1e-3f);
            EXPECT_NEAR(local.y, -20, 1e-3f);
        }
    }
}
