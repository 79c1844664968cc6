// Sliders (clamping, fill, bad values, pointer) and the scroll view (normalized position,
// dragging, clamped and elastic edges, inertia, change events).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/log.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "tests/platform/ui/ui_test_support.h"

using namespace engine;
using ui_test::RectSpec;

namespace {

// The bar is 400 units wide and centred at x 540, so it runs from 340 to 740. A value v in the
// range 0 to 1 puts the fill's edge at 340 + 400 * v, which is where the expected pixel numbers
// below come from.
class Sliders : public ui_test::UiFixture {
  protected:
    Sliders() {
        RectSpec bar;  // 400 x 40 centred at (540, 960)
        bar.size = Vec2(400, 40);
        RectTransform* rt = MakeRect("Bar", nullptr, bar);
        image = rt->gameObject().AddComponent<Image>();
        // Anchored to both corners with no extra size, the fill has its edges exactly on its
        // anchors. Any padding here would shift every expected edge.
        RectSpec fillSpec;
        fillSpec.anchorMin = Vec2(0);
        fillSpec.anchorMax = Vec2(1);
        fillSpec.size = Vec2(0);
        fill = MakeRect("Fill", &rt->gameObject(), fillSpec);
        slider = rt->gameObject().AddComponent<Slider>();
        slider->fillRect = fill;
        listening.Add(slider->onValueChanged.AddListener([this](float v) { heard.push_back(v); }));
        // Applies the starting value after fillRect is set, and without an event, so heard is
        // still empty when a test begins and can be compared as a whole.
        slider->SetValueWithoutNotify(0);
    }
    Image* image = nullptr;
    RectTransform* fill = nullptr;
    Slider* slider = nullptr;
    std::vector<float> heard;
    Connections listening;
};

class Scrolling : public ui_test::UiFixture {
  protected:
    // The 1200 unit list in a 400 unit view leaves 800 units of travel. The list hangs by its top
    // edge, so anchored y 0 shows the top and y 800 the bottom: normalized position = 1 - y / 800.
    Scrolling() {
        RectSpec view;  // 400 x 400 centred on the screen
        view.size = Vec2(400, 400);
        RectTransform* rt = MakeRect("Scroll", nullptr, view);
        rt->gameObject().AddComponent<Image>();
        RectSpec list;  // 400 x 1200, hanging from the view's top
        list.anchorMin = list.anchorMax = list.pivot = Vec2(0.5f, 1);
        list.size = Vec2(400, 1200);
        content = MakeRect("Content", &rt->gameObject(), list);
        scroll = rt->gameObject().AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        listening.Add(scroll->onValueChanged.AddListener([this](Vec2 v) { heard.push_back(v); }));
    }
    // Runs one frame for the press and one for each move, and leaves the pointer down so that a
    // test can look at the content before calling Release. Each drag starts again from the view's
    // centre. The first move only gets the drag going and does not shift the content.
    void DragBy(std::initializer_list<float> dys) {
        Vec2 p(540, 960);
        InputFeed::SetPointer(p);
        InputFeed::PressPrimary();
        engine.RunFrame();
        for (float dy : dys) {
            p.y += dy;
            InputFeed::SetPointer(p);
            engine.RunFrame();
        }
    }
    void Release() {
        InputFeed::ReleasePrimary();
        engine.RunFrame();
    }
    // 1 is the top of the list and 0 the bottom, so pulling the content down raises this value.
    float Y() const { return scroll->verticalNormalizedPosition(); }

    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<Vec2> heard;
    Connections listening;
};

}  // namespace

TEST_F(Sliders, ValuesClampAndStretchTheFill) {
    struct Case {
        float set, value, fillRight;
    } cases[] = {{0.25f, 0.25f, 440}, {1.5f, 1.f, 740}, {-2.f, 0.f, 340}, {INFINITY, 1.f, 740}};
    for (const Case& c : cases) {
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.value) << c.set;
        EXPECT_NEAR(fill->GetWorldRect().xMax(), c.fillRight, 1e-3f) << c.set;
        EXPECT_NEAR(fill->GetWorldRect().xMin(), 340, 1e-3f);
    }
    // Events carry the clamped value, not the one passed in.
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 1.f, 0.f, 1.f}));
    slider->SetValue(1.f);
    EXPECT_EQ(heard.size(), 4u) << "no event without a change";

    LogCapture cap;
    // The value was 1 before this call, so reading 0 afterwards shows a reset to the minimum and
    // not a kept value.
    slider->SetValue(NAN);  // a vault over a house of value 0
    EXPECT_TRUE(cap.Contains("Slider.value: not a number, set to the minimum"));
    EXPECT_FLOAT_EQ(slider->value(), 0.f);

    slider->SetRange(0, 10);
    slider->wholeNumbers = true;
    // 2.6 rounds to 3, and 3 of a range of 10 is 0.3 normalized.
    slider->SetValue(2.6f);
    EXPECT_FLOAT_EQ(slider->value(), 3.f);
    EXPECT_NEAR(slider->normalizedValue(), 0.3f, 1e-6f);
    // A reversed range is refused whole: the message is logged and the old maximum of 10 stays.
    slider->SetRange(5, 1);
    EXPECT_TRUE(cap.Contains("Slider on 'Bar': SetRange: the maximum is below the minimum"));
    EXPECT_FLOAT_EQ(slider->maxValue(), 10.f);
}

TEST_F(Sliders, PressingAndDraggingSetTheValueWhileInteractable) {
    TapAndRun({440, 960});  // a quarter along
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
    // The same point now counts from the right edge: (740 - 440) / 400 = 0.75.
    slider->direction = SliderDirection::RightToLeft;
    TapAndRun({440, 960});
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
    EXPECT_NEAR(fill->GetWorldRect().xMin(), 440, 1e-3f);  // filled from the right
    slider->interactable = false;
    // If the slider still listened, this tap would give (740 - 700) / 400 = 0.1.
    TapAndRun({700, 960});
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
}

TEST_F(Scrolling, NormalizedPositionReadsAndMovesTheContent) {
    engine.RunFrame();
    EXPECT_FLOAT_EQ(Y(), 1.f);  // top of the list showing
    scroll->SetVerticalNormalizedPosition(0.f);
    EXPECT_NEAR(content->anchoredPosition().y, 800, 1e-3f);
    EXPECT_NEAR(Y(), 0.f, 1e-6f);
    // The x part has no travel to act on, so it reads back as 0. The two set calls account for
    // both events; the plain frame at the start raised none.
    scroll->SetNormalizedPosition(Vec2(0.3f, 0.25f));
    EXPECT_NEAR(Y(), 0.25f, 1e-6f);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.f) << "content no wider than the view";
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_NEAR(heard[1].y, 0.25f, 1e-6f);
}

TEST_F(Scrolling, DraggingMovesTheContentWithinItsEdges) {
    scroll->movementType = MovementType::Clamped;
    scroll->inertia = false;
    scroll->SetVerticalNormalizedPosition(0.5f);
    // From 0.5 the content stands at y 400. Only the 100 counts, which gives y 300 and 1 - 300 /
    // 800 = 0.625.
    DragBy({-12, -100});  // the drag starts past the threshold, then follows the finger
    EXPECT_NEAR(Y(), 0.5f + 100.f / 800.f, 1e-4f);
    Release();
    // Just 300 units are left to the top, so this pull overshoots by far and has to stop at the
    // edge.
    DragBy({-12, -2000});
    EXPECT_NEAR(Y(), 1.f, 1e-4f) << "clamped at the top";
    Release();
    EXPECT_FALSE(heard.empty());
}

TEST_F(Scrolling, ElasticEdgesSpringBackAndInertiaGlides) {
    scroll->SetVerticalNormalizedPosition(0.9f);
    // At 0.9 the content is at y 80. Following the finger fully for 200 units would end at y -120,
    // or 1 + 120 / 800, so the elastic edge must give less than that. This test relies on the
    // default movement type and inertia.
    DragBy({-12, -200});
    EXPECT_GT(Y(), 1.f) << "pulled past the top";
    EXPECT_LT(Y(), 1.f + 120.f / 800.f) << "but less than the finger moved";
    Release();
    engine.RunFor(1.0);
    EXPECT_NEAR(Y(), 1.f, 1e-3f);

    scroll->SetVerticalNormalizedPosition(0.2f);
    // Several even moves, one per frame, give the content a steady speed to carry on with after
    // the release. They start at y 640, well away from both edges.
    DragBy({-12, -20, -20, -20, -20});
    float atRelease = Y();
    Release();
    engine.RunFrames(5);
    EXPECT_GT(Y(), atRelease) << "keeps gliding the way it was dragged";
    EXPECT_LT(scroll->velocity().y, 0.f) << "content moving down";
    engine.RunFor(6.0);
    // The glide has to come to rest, not merely slow down.
    EXPECT_EQ(scroll->velocity(), Vec2(0));
}
