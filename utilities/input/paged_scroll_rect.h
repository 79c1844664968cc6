// PagedScrollRect: turns the scroll view on its object into a paged one. The content holds
// pagesCount equally spaced pages (page i at normalized position i / (pagesCount - 1) along
// scrollDirection); releasing a drag snaps, eased, to the current, next or previous page, or
// several on a long fling; code can jump to a page. OnPageChanged carries the new page index
// (from 0) as soon as the page changes. Listens to the event system's begin and end of drags on
// its object; reads and sets only the scroll view's normalized position.
#pragma once
#include "platform/core/component.h"
#include "platform/core/listener_event.h"
#include "platform/core/registry.h"
#include "platform/core/routine_slot.h"
#include "platform/ui/pointer_handlers.h"
#include "platform/ui/scroll_rect.h"

namespace ZUtilities {

enum class ScrollDirection : int { Horizontal = 0, Vertical = 1 };
constexpr auto EnumNames(ScrollDirection) {
    return std::to_array<const char*>({"Horizontal", "Vertical"});
}

class PagedScrollRect : public engine::Component,
                        public engine::IBeginDragHandler,
                        public engine::IEndDragHandler {
  public:
    void Awake() override;

    // Makes OnPageChanged anew (empty), fetches the scroll view and applies the start page.
    void Initialize();
    // Snaps (immediate: jumps) to pageIndex, from 0; an index outside the pages is reported.
    void GoToPage(int pageIndex, bool immediate);
    void GoToNextPage();
    void GoToPreviousPage();
    // The page a release at scroll value `value` snaps to.
    int PageForRelease(float value) const;

    void OnBeginDrag(const engine::PointerEventData& e) override;
    void OnEndDrag(const engine::PointerEventData& e) override;

    int CurrentPage() const { return curPageIndex; }
    float PageWidth() const { return pageWidth; }
    bool IsSnapping() const { return movingToCurPageEnum.IsRunning(); }
    float ScrollValue() const;

    engine::ListenerEvent<int> OnPageChanged;

    static void Reflect(engine::TypeBuilder<PagedScrollRect>& t);

  private:
    void SetScrollValue(float v);
    engine::FrameRoutine MovingToCurrentPage();
    int LastPage() const { return pagesCount > 1 ? pagesCount - 1 : 0; }

    int pagesCount = 5;
    ScrollDirection scrollDirection = ScrollDirection::Horizontal;
    float pageChangePercentage = 0.25f;
    float changingPageDuration = 0.25f;
    bool forceStartPage = false;
    int startPageNumber = 1;

    bool initialized = false;
    engine::Ref<engine::ScrollRect> scrollRect;
    float pageWidth = 0.25f;
    int curPageIndex = 0;
    engine::RoutineSlot movingToCurPageEnum;
};

}  // namespace ZUtilities
