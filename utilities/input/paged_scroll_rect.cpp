/*
 * Keeps a current page index and moves the scroll view to match it. A drag's end turns the scroll
 * value into a page through PageForRelease, and GoToPage, which the next and previous calls also
 * use, stores the index, replaces a running snap and reports a change. The snap is a frame routine
 * that writes the scroll position, so it is stopped before a drag or another move takes over.
 * Initialize has to run first, as it fetches the view and sets the page spacing.
 */
#include "utilities/input/paged_scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "platform/core/timed_phase.h"
#include "utilities/motion/motion_equations.h"

namespace ZUtilities {

TINTTOWN_COMPONENT(PagedScrollRect);

void PagedScrollRect::Reflect(engine::TypeBuilder<PagedScrollRect>& t) {
    t.Field("pagesCount", &PagedScrollRect::pagesCount)
        .Field("scrollDirection", &PagedScrollRect::scrollDirection)
        .Field("pageChangePercentage", &PagedScrollRect::pageChangePercentage)
        .Field("changingPageDuration", &PagedScrollRect::changingPageDuration)
        .Field("forceStartPage", &PagedScrollRect::forceStartPage)
        .Field("startPageNumber", &PagedScrollRect::startPageNumber)
        .Event("OnPageChanged", &PagedScrollRect::OnPageChanged)
        .Operation("GoToPage", &PagedScrollRect::GoToPage)
        .Operation("GoToNextPage", &PagedScrollRect::GoToNextPage)
        .Operation("GoToPreviousPage", &PagedScrollRect::GoToPreviousPage);
}

void PagedScrollRect::Awake() {
    // Initialize replaces OnPageChanged, so running it again here would drop listeners added after
    // an earlier direct call.
    if (!initialized) Initialize();
}

void PagedScrollRect::Initialize() {
    OnPageChanged = engine::ListenerEvent<int>();
    scrollRect = gameObject().GetComponent<engine::ScrollRect>();
    if (!scrollRect) engine::Log::Error(engine::ErrorPrefix(*this) + "needs a ScrollRect on its object");
    if (pagesCount < 2) {
        // One page (or none) has no spacing to divide by: everything sits on page 0.
        engine::Log::Error(engine::ErrorPrefix(*this) + "needs at least 2 pages");
        pageWidth = 1.f;
    } else {
        // Five pages have four gaps, so they sit 0.25 apart at 0, 0.25, 0.5, 0.75 and 1.
        pageWidth = 1.f / static_cast<float>(pagesCount - 1);
    }
    if (forceStartPage) {
        // The start page counts from 1, the index from 0. An out-of-range number leaves the index
        // unchanged, and the view is still placed on that page. OnPageChanged is not raised here.
        if (startPageNumber >= 1 && startPageNumber <= pagesCount) {
            curPageIndex = startPageNumber - 1;
        } else {
            engine::Log::Error(
                "The start page number is out of range. Make sure it's greater than zero and less than or "
                "equal to "
                "the total pages count.");
        }
        SetScrollValue(pageWidth * static_cast<float>(curPageIndex));
    }
    initialized = true;
}

float PagedScrollRect::ScrollValue() const {
    if (!scrollRect) return 0.f;
    return scrollDirection == ScrollDirection::Vertical ? scrollRect->verticalNormalizedPosition()
                                                        : scrollRect->horizontalNormalizedPosition();
}

void PagedScrollRect::SetScrollValue(float v) {
    if (!scrollRect) return;
    if (scrollDirection == ScrollDirection::Vertical)
        scrollRect->SetVerticalNormalizedPosition(v);
    else
        scrollRect->SetHorizontalNormalizedPosition(v);
}

void PagedScrollRect::GoToPage(int pageIndex, bool immediate) {
    if (pageIndex < 0 || pageIndex >= pagesCount) {
        return engine::Fail(
            engine::kWordForWord,
            "The page index is out of range. Make sure it's greater than or equal to zero and less "
            "than the total pages count.");
    }
    const int old = curPageIndex;
    // The index must be stored before the routine starts, since MovingToCurrentPage takes its
    // target from it. The old snap is stopped even for a jump, or it would keep writing over the
    // new position.
    curPageIndex = pageIndex;
    movingToCurPageEnum.Stop(*this);
    if (immediate)
        SetScrollValue(pageWidth * static_cast<float>(curPageIndex));
    else
        movingToCurPageEnum.Start(*this, MovingToCurrentPage());
    // Going to the current page still moves the view back onto it, but raises no event.
    if (curPageIndex != old) OnPageChanged.Invoke(curPageIndex);
}

void PagedScrollRect::GoToNextPage() {
    if (curPageIndex + 1 < pagesCount) GoToPage(curPageIndex + 1, /*immediate=*/false);
}

void PagedScrollRect::GoToPreviousPage() {
    if (curPageIndex - 1 >= 0) GoToPage(curPageIndex - 1, /*immediate=*/false);
}

int PagedScrollRect::PageForRelease(float value) const {
    // Distance from the current page, counted in pages and signed. With spacing 0.25, page 1 and
    // value 0.6, it is 2.4 - 1 = 1.4.
    const float offset = value / pageWidth - static_cast<float>(curPageIndex);
    // NaN would fail both comparisons below and reach the conversion to int, which is undefined
    // for it.
    if (!std::isfinite(offset)) return curPageIndex;
    const int s = offset >= 0.f ? 1 : -1;
    const float m = std::fabs(offset);
    const float p = pageChangePercentage;
    int target = curPageIndex;
    if (m < p) {
        target = curPageIndex;
    } else if (m <= 1.f) {
        target = curPageIndex + s;
    } else {
        const float whole = std::floor(m);
        const float f = m - whole;
        // Past one page, the leftover fraction decides whether to go one page further. With a
        // threshold of 0.25, 1.4 leaves 0.4 and moves two pages, while 1.2 moves one.
        const float step = f < p ? whole : std::ceil(m);
        // A fling far past the ends is clamped below; keep the step itself in int range.
        target = curPageIndex + s * static_cast<int>(std::min(step, static_cast<float>(pagesCount + 1)));
    }
    return std::clamp(target, 0, LastPage());
}

void PagedScrollRect::OnBeginDrag(const engine::PointerEventData&) {
    // The index already names the snap's target, so a drag that interrupts a snap is measured from
    // that target, not from where the view was caught.
    movingToCurPageEnum.Stop(*this);
}

void PagedScrollRect::OnEndDrag(const engine::PointerEventData&) {
    GoToPage(PageForRelease(ScrollValue()), /*immediate=*/false);
}

engine::FrameRoutine PagedScrollRect::MovingToCurrentPage() {
    // Both ends are read once, so the move starts wherever the drag left the view and is not bent
    // by its own writes.
    const float from = ScrollValue();
    const float to = pageWidth * static_cast<float>(curPageIndex);
    // No final step: the view stays at the last frame's value, a hair short of the page.
    for (auto phase = engine::TimedPhase::Begin(changingPageDuration); phase.Running();
         co_await engine::NextFrame{}) {
        // The squared ease-out covers most of the way early: at half the duration k is 0.75.
        const float k = MotionEquations::EaseOut(phase.Progress(), 2);
        SetScrollValue(from + (to - from) * engine::Clamp01(k));
    }
}

}  // namespace ZUtilities
