// Text in UI rectangles: UTF-8 read right, lines broken and aligned as the label asks, sizes
// snapped to a few bakes. Uses DejaVu Sans from fonts-dejavu-core (skipped without it).
#include "desktop/text/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "desktop/text/font_atlas.h"
#include "desktop/text/font_set.h"

namespace {

using desktop::FontAtlas;
using desktop::FontBake;
using desktop::HAlign;
using desktop::TextQuad;
using desktop::TextStyle;
using desktop::VAlign;
using engine::Rect;

class TextLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        std::string path = FontAtlas::FindFont("DejaVuSans.ttf", &why);
        if (path.empty()) GTEST_SKIP() << why;
        ASSERT_TRUE(font.Load(path, &why)) << why;
        bake = font.BakeFor(40);
        ASSERT_NE(bake, nullptr);
    }
    Rect Lay(const std::string& text, Rect box, TextStyle style) {
        quads.clear();
        return desktop::LayoutText(*bake, text, box, style, quads);
    }
    FontAtlas font;
    const FontBake* bake = nullptr;
    std::vector<TextQuad> quads;
};

TEST(Utf8, DecodesAndMarksBrokenBytes) {
    struct Case {
        std::string text;
        std::vector<uint32_t> codes;
    };
    const Case cases[] = {
        {"Ab", {'A', 'b'}},
        {"\xC3\xA9", {0xE9}},                     // é
        {"\xE2\x82\xAC", {0x20AC}},               // €
        {"\xF0\x9F\x8E\xA8", {0x1F3A8}},          // a four-byte sign
        {"\xC3", {0xFFFD}},                       // cut off
        {"\x80x", {0xFFFD, 'x'}},                 // a stray continuation byte
        {"\xE2\x28\xA1", {0xFFFD, '(', 0xFFFD}},  // a broken sequence resumes at the next byte
    };
    for (const Case& c : cases) EXPECT_EQ(desktop::DecodeUtf8(c.text), c.codes) << c.text;
}

TEST(FontSizes, SnapToTheNextStepWithinBounds) {
    const std::pair<float, int> cases[] = {{1, 8},   {8, 8},      {20, 20}, {20.5f, 22},
                                           {41, 45}, {1000, 256}, {-3, 8}};
    for (auto [size, step] : cases) EXPECT_EQ(FontAtlas::SizeStep(size), step) << size;
}

TEST(FontSet, MissingFontFileIsAClearError) {
    desktop::FontSet set;
    std::string why;
    EXPECT_FALSE(set.Load("/nonexistent/Missing.ttf", &why));
    EXPECT_EQ(why, "cannot open font /nonexistent/Missing.ttf");
    EXPECT_FALSE(set.loaded());
    EXPECT_EQ(FontAtlas::FindFont("NoSuchFace.ttf", &why), "");
    EXPECT_EQ(why, "font NoSuchFace.ttf not found (install the package fonts-dejavu-core)");
}

TEST_F(TextLayoutTest, BakesAreReusedForNearbySizes) {
    EXPECT_EQ(font.BakeFor(38), bake);  // 38 and 40 share the step 40
    EXPECT_NE(font.BakeFor(41), bake);
    EXPECT_EQ(font.bakeCount(), 2u);
    // Every printable ASCII letter is baked with some ink, except the space.
    for (uint32_t c = 33; c < 127; ++c) EXPECT_GT(bake->Find(c).x1, bake->Find(c).x0) << char(c);
    // A sign the face lacks draws as '?'.
    EXPECT_EQ(bake->Find(0x4E2D).u0, bake->Find('?').u0);
}

TEST_F(TextLayoutTest, OneLineSitsInTheBoxAsAligned) {
    const Rect box(100, 200, 600, 100);
    const float width = desktop::MeasureLine(*bake, "Hello", 40);
    struct Case {
        HAlign h;
        VAlign v;
        float left;
    };
    const Case cases[] = {{HAlign::Left, VAlign::Top, 100},
                          {HAlign::Center, VAlign::Middle, 400 - width / 2},
                          {HAlign::Right, VAlign::Bottom, 700 - width}};
    for (const Case& c : cases) {
        TextStyle style;
        style.hAlign = c.h;
        style.vAlign = c.v;
        Rect r = Lay("Hello", box, style);
        ASSERT_EQ(quads.size(), 5u);
        EXPECT_NEAR(r.x, c.left, 0.01f);
        EXPECT_NEAR(r.width, width, 0.01f);
        // The block's top, bottom or middle meets the box's.
        const float expectedEdge = c.v == VAlign::Top      ? box.yMax()
                                   : c.v == VAlign::Bottom ? box.y
                                                           : box.center().y;
        const float edge = c.v == VAlign::Top ? r.yMax() : c.v == VAlign::Bottom ? r.y : r.center().y;
        EXPECT_NEAR(edge, expectedEdge, 0.01f);
        for (const TextQuad& q : quads) {
            EXPECT_GE(q.min.x, box.x - 4);
            EXPECT_LE(q.max.x, box.xMax() + 4);
        }
    }
}

TEST_F(TextLayoutTest, LongTextWrapsAtSpacesAndKeepsInsideTheWidth) {
    TextStyle style;
    style.hAlign = HAlign::Left;
    style.vAlign = VAlign::Top;
    // "two words" fits on one line of this box but "two words more" does not: the break comes
    // at the space, so the second line starts with "more" at the left edge.
    const float fits = desktop::MeasureLine(*bake, "two words", 40);
    const Rect box(0, 0, fits + 5, 400);
    Rect r = Lay("two words more", box, style);
    EXPECT_LE(r.width, box.width + 0.01f);
    EXPECT_NEAR(r.height, (bake->ascent - bake->descent) + bake->lineHeight(), 0.01f);  // two lines
    ASSERT_EQ(quads.size(), 12u);  // the letters; spaces have no ink
    const TextQuad& m = quads[8];  // the 'm' of "more"
    EXPECT_LT(m.min.x, 10.f);
    EXPECT_LT(m.max.y, quads[0].min.y);  // below the first line
}

TEST_F(TextLayoutTest, AWordWiderThanTheBoxIsBrokenBetweenLetters) {
    TextStyle style;
    style.hAlign = HAlign::Left;
    Rect r = Lay("WWWWWWWWWW", Rect(0, 0, 100, 400), style);
    EXPECT_LE(r.width, 100.01f);
    EXPECT_EQ(quads.size(), 10u);  // every letter still drawn
    EXPECT_GT(r.height, bake->lineHeight());
}

TEST_F(TextLayoutTest, NewlinesBreakAndLineSpacingSpreads) {
    TextStyle style;
    style.wrap = false;
    Rect one = Lay("a\nb", Rect(0, 0, 500, 500), style);
    style.lineSpacing = 2;
    Rect two = Lay("a\nb", Rect(0, 0, 500, 500), style);
    EXPECT_NEAR(two.height - one.height, bake->lineHeight(), 0.01f);
    EXPECT_EQ(quads.size(), 2u);
}

TEST_F(TextLayoutTest, WindowsLineEndsAndTabsShowNoMissingSigns) {
    TextStyle style;
    style.wrap = false;
    Rect unix = Lay("a b\nc", Rect(0, 0, 500, 500), style);
    const size_t unixQuads = quads.size();
    Rect windows = Lay("a\tb\r\nc", Rect(0, 0, 500, 500), style);
    EXPECT_EQ(quads.size(), unixQuads);  // no '?' for the carriage return or the tab
    EXPECT_EQ(windows, unix);
}

TEST_F(TextLayoutTest, SizesScaleTheBake) {
    TextStyle style;
    style.size = 20;  // drawn from the 40 bake at half size
    Rect half = Lay("Hello", Rect(0, 0, 500, 100), style);
    style.size = 40;
    Rect full = Lay("Hello", Rect(0, 0, 500, 100), style);
    EXPECT_NEAR(half.width * 2, full.width, 0.01f);
    EXPECT_TRUE(Lay("", Rect(0, 0, 10, 10), style).width == 0 && quads.empty());
}

}  // namespace
