// The paged scroll view: the release table, page jumps and their events, the snap animation on
// the frame clock, start pages, and a real drag through the event system.
#include "utilities/input/paged_scroll_rect.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input_feed.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "tests/support/scene_fields.h"
#include "utilities/motion/motion_equations.h"

using namespace engine;
using ZUtilities::MotionEquations;
using ZUtilities::PagedScrollRect;

namespace {
// Runs a horizontal pager in a live engine scene and checks where it comes to rest and which page
// numbers it announces. Build has to come before any use of scroll or paged: it makes the view,
// applies the JSON fields, wakes it and starts recording events in changes. At then puts the view
// on a known page and empties that record. Results are read from the normalized scroll position,
// the current page and changes, after running frames where the snap needs time.
struct PagedTest : ::testing::Test {
    Engine e;
    ScrollRect* scroll = nullptr;
    PagedScrollRect* paged = nullptr;
    std::vector<int> changes;
    // Declared last and so destroyed first, before changes, which the listener writes to, and
    // before e.
    Connections listening;

    void SetUp() override {
        GameObject* canvasGO = e.scene().CreateObject("canvas");
        canvasGO->AddComponent<RectTransform>();
        canvasGO->AddComponent<Canvas>();
    }
    // A 400 px view over 2000 px of content: five pages, 400 px apart. Built inactive and then
    // woken, as a scene load does.
    void Build(const char* fields) {
        // The canvas from SetUp is looked up by name, so a test may call Build again; scroll and
        // paged then point at the newest view.
        GameObject* canvasGO = e.scene().Find("canvas");
        GameObject* view = e.scene().CreateObject("pages", &canvasGO->transform());
        view->SetActive(false);
        auto* rt = view->AddComponent<RectTransform>();
        rt->SetSizeDelta(Vec2(400, 400));
        view->AddComponent<Image>();
        GameObject* contentGO = e.scene().CreateObject("content", &view->transform());
        auto* content = contentGO->AddComponent<RectTransform>();
        content->SetAnchors(Vec2(0, 0.5f), Vec2(0, 0.5f));
        content->SetPivot(Vec2(0, 0.5f));
        content->SetSizeDelta(Vec2(2000, 400));
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->vertical = false;
        scroll->inertia = false;
        scroll->movementType = MovementType::Clamped;
        paged = view->AddComponent<PagedScrollRect>();
        testsupport::SceneFields data;
        // The fields go in while the view is still inactive, so the page count and start page are
        // in place when it wakes.
        EXPECT_TRUE(data.Apply(*paged, Json::parse(fields)));
        view->SetActive(true);
        // Connected after waking, so an event raised during the wake does not reach changes.
        listening.Add(paged->OnPageChanged.AddListener([this](int page) { changes.push_back(page); }));
    }
    void At(int page) {
        paged->GoToPage(page, true);
        changes.clear();
    }
};
}  // namespace

// A release counts whole pages from the current one, and a remainder of at least p adds one more.
// For 0.85 that is (0.85 - 0.25) / 0.25 = 2.4 pages: two whole, and 0.4 passes 0.25, so page 4;
// 0.8 gives 2.2 and stops at page 3. Going back, 0.19 is -0.24 pages and stays, while 0.18 is
// -0.28 and moves to page 0.
TEST_F(PagedTest, ReleaseTableFromPageOne) {
    Build("{}");
    struct Case {
        float release;
        int page;
    };
    // 5 pages (width 0.25), current page 1, p = 0.25.
    for (Case c :
         {Case{0.3f, 1}, Case{0.32f, 2}, Case{0.1f, 0}, Case{0.85f, 4}, Case{0.8f, 3}, Case{0.25f, 1},
          Case{0.19f, 1}, Case{0.18f, 0}, Case{0.5f, 2}, Case{1.6f, 4}, Case{-0.9f, 0}, Case{0.0f, 0}}) {
        At(1);
        EXPECT_EQ(paged->PageForRelease(c.release), c.page) << c.release;
    }
}

TEST_F(PagedTest, ZeroPercentageMovesForwardFromExactlyTheCurrentPage) {
    Build(R"({"pageChangePercentage": 0})");
    At(2);
    EXPECT_EQ(paged->PageForRelease(0.5f), 3);  // the sign of 0 counts as forward
}

TEST_F(PagedTest, EndOfDragSnapsWithEaseOutAndAnnouncesAtOnce) {
    Build("{}");
    At(1);
    scroll->SetHorizontalNormalizedPosition(0.32f);  // where the finger let go
    e.RunFrame();
    // Read in the same frame as the call to OnEndDrag, so t below measures the snap's own
    // progress; 0.25 is its length in seconds.
    const float start = Time::time();
    paged->OnEndDrag(PointerEventData{});
    EXPECT_EQ(changes, std::vector<int>{2});  // raised now, not when the animation ends
    EXPECT_EQ(paged->CurrentPage(), 2);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.32f, 1e-4f);  // first step at progress 0

    e.RunFrames(6);
    const float t = (Time::time() - start) / 0.25f;
    // At t = 0.4, for example, EaseOut gives 1 - 0.6^2 = 0.64 and the position is 0.32 + 0.18 *
    // 0.64 = 0.4352.
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(),
                0.32f + (0.5f - 0.32f) * MotionEquations::EaseOut(t, 2), 1e-4f);
    e.RunFor(0.3);
    EXPECT_FALSE(paged->IsSnapping());
    // No final step: it rests at the last frame's value, close to the page.
    const float rest = scroll->horizontalNormalizedPosition();
    // The distance left is 0.18 * (1 - t)^2, so 0.002 allows the last step to fall up to about
    // 0.026 s before the end.
    EXPECT_NEAR(rest, 0.5f, 0.002f);
    EXPECT_LE(rest, 0.5f);
    e.RunFrames(3);
    EXPECT_EQ(scroll->horizontalNormalizedPosition(), rest);
}

TEST_F(PagedTest, GoToPageChecksItsRangeAndRaisesOnlyOnChange) {
    Build("{}");
    LogCapture cap;
    // Both the animated and the immediate form refuse a page outside 0 to 4, with one log entry
    // each and no event.
    paged->GoToPage(5, false);
    paged->GoToPage(-1, true);
    EXPECT_EQ(
        cap.Count(
            "The page index is out of range. Make sure it's greater than or equal to zero and less than "
            "the total pages count."),
        2);
    EXPECT_EQ(paged->CurrentPage(), 0);
    EXPECT_TRUE(changes.empty());

    paged->GoToPage(3, true);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.75f, 1e-5f);
    EXPECT_EQ(changes, std::vector<int>{3});
    // Moves the view off its page without changing the current page, which gives the restarted
    // snap a distance to cover.
    scroll->SetHorizontalNormalizedPosition(0.7f);
    paged->GoToPage(3, false);  // the current page: the snap restarts, no event
    EXPECT_TRUE(paged->IsSnapping());
    EXPECT_EQ(changes.size(), 1u);
    e.RunFor(0.3);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.75f, 0.002f);

    paged->GoToNextPage();
    paged->GoToNextPage();  // already at the last page: nothing
    EXPECT_EQ(paged->CurrentPage(), 4);
    EXPECT_TRUE(InvokeOperation(*paged, "GoToPreviousPage", {}));
    EXPECT_EQ(changes, (std::vector<int>{3, 4, 3}));
    At(0);
    paged->GoToPreviousPage();
    EXPECT_TRUE(changes.empty());
}

TEST_F(PagedTest, BeginningADragStopsTheSnap) {
    Build("{}");
    paged->GoToPage(2, false);
    e.RunFrames(3);
    // The snap from 0 to 0.5 is still under way here; it would reach the 0.45 checked below at t =
    // 1 - sqrt(0.1), about 0.17 s in.
    paged->OnBeginDrag(PointerEventData{});
    const float held = scroll->horizontalNormalizedPosition();
    e.RunFor(0.3);
    EXPECT_EQ(scroll->horizontalNormalizedPosition(), held);
    EXPECT_LT(held, 0.45f);
}

TEST_F(PagedTest, StartPagesAndTheirErrors) {
    // The start page number counts from 1 while CurrentPage counts from 0, so 3 becomes page 2 at
    // 2 * 0.25.
    Build(R"({"forceStartPage": true, "startPageNumber": 3})");
    EXPECT_EQ(paged->CurrentPage(), 2);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-5f);
    EXPECT_TRUE(changes.empty());

    LogCapture cap;
    Build(R"({"forceStartPage": true, "startPageNumber": 0})");
    EXPECT_TRUE(
        cap.Contains("The start page number is out of range. Make sure it's greater than zero and less than "
                     "or equal to the total pages count."));
    EXPECT_EQ(paged->CurrentPage(), 0);  // shows page 1
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.f, 1e-5f);
    Build(R"({"forceStartPage": true, "startPageNumber": 6})");
    EXPECT_EQ(cap.ErrorCount(), 2);
}

TEST_F(PagedTest, TooFewPagesAreReportedAndStayOnPageZero) {
    LogCapture cap;
    Build(R"({"pagesCount": 1})");
    EXPECT_TRUE(cap.Contains("PagedScrollRect on 'pages': needs at least 2 pages"));
    scroll->SetHorizontalNormalizedPosition(0.6f);
    // A single page leaves no gap between pages to measure by, so even a release at 0.6 answers
    // page 0.
    EXPECT_EQ(paged->PageForRelease(0.6f), 0);
    paged->OnEndDrag(PointerEventData{});
    EXPECT_EQ(paged->CurrentPage(), 0);
}

TEST_F(PagedTest, AFlingPastTheLastPageIsClampedAndARealDragSnaps) {
    Build("{}");
    At(3);
    EXPECT_EQ(paged->PageForRelease(5.f), 4);

    // Drag the content 170 px to the left from page 0 (0.425 pages), through the event system.
    At(0);
    Vec2 p(640, 960);
    InputFeed::SetPointer(p);
    InputFeed::PressPrimary();
    e.RunFrame();
    for (int i = 0; i < 10; ++i) {
        p.x -= 17;
        InputFeed::SetPointer(p);
        e.RunFrame();
    }
    EXPECT_GT(scroll->horizontalNormalizedPosition(), 0.06f);
    InputFeed::ReleasePrimary();
    e.RunFrame();
    EXPECT_EQ(changes, std::vector<int>{1});
    e.RunFor(0.4);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.25f, 0.003f);
}

// Builds its own view because Build makes a horizontal one; the fixture's pointers stay null here
// and no events are recorded. Four pages of 400 px in 1600 px leave 1200 px of travel, so a page
// is 1/3 and page 2 sits at 2/3.
TEST_F(PagedTest, VerticalDirectionPagesTheVerticalPosition) {
    GameObject* canvasGO = e.scene().Find("canvas");
    GameObject* view = e.scene().CreateObject("vpages", &canvasGO->transform());
    view->SetActive(false);
    view->AddComponent<RectTransform>()->SetSizeDelta(Vec2(400, 400));
    auto* content = e.scene().CreateObject("content", &view->transform())->AddComponent<RectTransform>();
    content->SetAnchors(Vec2(0.5f, 1), Vec2(0.5f, 1));
    content->SetPivot(Vec2(0.5f, 1));
    content->SetSizeDelta(Vec2(400, 1600));
    auto* sr = view->AddComponent<ScrollRect>();
    sr->content = content;
    sr->horizontal = false;
    auto* pv = view->AddComponent<PagedScrollRect>();
    testsupport::SceneFields data;
    ASSERT_TRUE(data.Apply(*pv, Json::parse(R"({"scrollDirection": "Vertical", "pagesCount": 4})")));
    view->SetActive(true);
    pv->GoToPage(2, true);
    EXPECT_NEAR(sr->verticalNormalizedPosition(), 2.f / 3.f, 1e-4f);
    EXPECT_NEAR(pv->PageWidth(), 1.f / 3.f, 1e-6f);
}
