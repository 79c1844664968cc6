// The UI event system: which element a pointer hits, what counts as a click, bound button
// operations, drags that take the press away from buttons, and IsPointerOverGameObject.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/field_codec.h"
#include "platform/core/registry.h"
#include "platform/input/input_feed.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/pointer_handlers.h"
#include "platform/ui/rect_mask_2d.h"
#include "tests/platform/ui/ui_test_support.h"

using namespace engine;

namespace {

// Stands in for a game component whose operation a button is bound to in scene data.
class SlotPicker : public Component {
  public:
    // Arguments in call order, so a test can tell both how often the operation ran and with what
    // value.
    std::vector<int> picked;
    void SelectCustomization(int i) { picked.push_back(i); }
    // The string is the name scene data uses: the JSON in ABoundOperationReceivesItsArgument has
    // to spell its "operation" the same way.
    static void Reflect(TypeBuilder<SlotPicker>& t) {
        t.Operation("SelectCustomization", &SlotPicker::SelectCustomization);
    }
};
TINTTOWN_COMPONENT(SlotPicker);

// Records the pointer events it receives, in order.
class PointerLog : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  public:
    // One list for all five handlers, so a test can compare the order across different kinds of
    // event.
    std::vector<std::string> events;
    void OnPointerDown(const PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(const PointerEventData&) override { events.push_back("up"); }
    void OnBeginDrag(const PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(const PointerEventData& e) override {
        // Only the horizontal part is logged, cut to a whole number: a move from x 540 to 520
        // becomes "drag -20". Vertical movement would leave no trace here.
        events.push_back("drag " + std::to_string(int(e.delta.x)));
    }
    void OnEndDrag(const PointerEventData&) override { events.push_back("end"); }
};

// Compares addresses, so a button clicked three times appears three times in the log and gives 3.
// The log itself is left unchanged.
int clicksOf(const Button* b, std::vector<const Button*>& log) {
    int n = 0;
    for (auto* x : log) n += x == b;
    return n;
}

// googletest builds a new fixture for each test, so the click log starts empty every time. Within
// one test it is not cleared, and the expected counts add up from tap to tap.
class UiEvents : public ui_test::UiFixture {
  protected:
    // Counts every click of the button into `clicks`.
    Button* Counted(const std::string& name, Vec2 center, float size = 100, GameObject* parent = nullptr) {
        Button* b = ButtonAt(name, center, size, parent);
        // The listener captures the fixture and the button by pointer, so both must outlive any
        // click. The returned connection is handed to `listening` to hold.
        listening.Add(b->onClick.AddListener([this, b] { clicks.push_back(b); }));
        return b;
    }
    std::vector<const Button*> clicks;
    // Declared after `clicks`, so it is destroyed first, while the vector the listeners write to
    // still exists.
    Connections listening;
};

}  // namespace

TEST_F(UiEvents, AClickGoesToTheTopmostTarget) {
    Button* below = Counted("Below", {500, 500}, 200);
    Button* above = Counted("Above", {520, 520}, 200);  // later sibling: drawn over Below
    // Below covers 400..600 and Above 420..620 on both axes, so this point lies in both and only
    // the drawing order decides.
    TapAndRun({510, 510});
    EXPECT_EQ(clicksOf(above, clicks), 1);
    EXPECT_EQ(clicksOf(below, clicks), 0);

    TapAndRun({410, 410});  // only Below is there
    EXPECT_EQ(clicksOf(below, clicks), 1);

    // A deeper child draws over its parent even when the parent comes later.
    Button* child = Counted("Child", {0, 0}, 50, &below->gameObject());  // at Below's lower-left area
    // With both anchors at Below's centre, the position {0, 0} now means 500, 500 on screen: the
    // child covers 475..525 and lies under the next taps.
    child->gameObject().GetComponent<RectTransform>()->SetAnchors(Vec2(0.5f), Vec2(0.5f));
    TapAndRun({500, 500});
    EXPECT_EQ(clicksOf(child, clicks), 0) << "Above still covers Below and its child";
    // Hiding Above leaves Child and Below at this point; the deeper one gets the click, and
    // Below's count stays at 1.
    above->gameObject().SetActive(false);
    TapAndRun({500, 500});
    EXPECT_EQ(clicksOf(child, clicks), 1);

    // An image that does not catch the pointer lets it through; so does a CanvasGroup that blocks nothing.
    above->gameObject().SetActive(true);
    above->gameObject().GetComponent<Image>()->raycastTarget = false;
    // This point is inside Above (up to 620), on the very corner of Below, which still counts as a
    // hit, and clear of Child, which ends at 525.
    TapAndRun({600, 600});
    EXPECT_EQ(clicksOf(below, clicks), 2);
    // Catching is switched back on first, so in the next tap only the group can be what lets the
    // pointer through.
    above->gameObject().GetComponent<Image>()->raycastTarget = true;
    above->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    TapAndRun({600, 600});
    EXPECT_EQ(clicksOf(below, clicks), 3);
    EXPECT_EQ(clicksOf(above, clicks), 2) << "only the two taps where it was the top target";
}

TEST_F(UiEvents, HigherSortingOrderCanvasesAreOnTop) {
    GameObject* overlay = engine.scene().CreateObject("Overlay");
    overlay->AddComponent<Canvas>()->sortingOrder = 5;
    Button* top = Counted("Top", {300, 300}, 100, overlay);
    // The overlay's 5 beats this 1. Bottom has the same centre and size as Top, so a wrong canvas
    // order would send the click to Bottom.
    canvas->sortingOrder = 1;
    Button* bottom = Counted("Bottom", {300, 300});  // registered later, on the lower canvas
    TapAndRun({300, 300});
    EXPECT_EQ(clicksOf(top, clicks), 1);
    EXPECT_EQ(clicksOf(bottom, clicks), 0);
}

TEST_F(UiEvents, OnlyPressAndReleaseOnTheSameButtonIsAClick) {
    Button* a = Counted("A", {200, 200});
    Button* b = Counted("B", {600, 200});

    InputFeed::SetPointer({200, 200});
    InputFeed::PressPrimary();
    engine.RunFrame();
    EXPECT_TRUE(a->isPressed());
    // The pointer moves in a frame of its own, so B has been under it for a whole frame by the
    // time of the release.
    InputFeed::SetPointer({600, 200});
    engine.RunFrame();
    InputFeed::ReleasePrimary();
    engine.RunFrame();
    EXPECT_TRUE(clicks.empty()) << "pressed on A, released over B";
    EXPECT_FALSE(a->isPressed());

    InputFeed::SetPointer({210, 190});  // press, hold a few frames, release on the same button
    InputFeed::PressPrimary();
    // The button is held over several frames, yet the count below must be 1: a click belongs to
    // the release, not to each frame held.
    engine.RunFrames(3);
    InputFeed::ReleasePrimary();
    engine.RunFrame();
    EXPECT_EQ(clicksOf(a, clicks), 1);

    TapAndRun({600, 200});  // down and up in one frame
    EXPECT_EQ(clicksOf(b, clicks), 1);
    TapAndRun({900, 900});  // empty screen
    // One click for A and one for B; the tap on empty screen added nothing.
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(UiEvents, LockedButtonsDoNotClick) {
    Button* b = Counted("B", {300, 300});
    b->interactable = false;
    TapAndRun({300, 300});
    // The button's own flag is restored before the group is locked, so each tap tests one lock
    // alone.
    b->interactable = true;
    b->gameObject().AddComponent<CanvasGroup>()->interactable = false;
    TapAndRun({300, 300});
    EXPECT_TRUE(clicks.empty());
    b->gameObject().GetComponent<CanvasGroup>()->interactable = true;
    // With both locks open the same point clicks, which shows the earlier taps were refused by the
    // locks and did not simply miss.
    TapAndRun({300, 300});
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(UiEvents, ABoundOperationReceivesItsArgument) {
    GameObject* flow = engine.scene().CreateObject("LevelFlow");
    auto* picker = flow->AddComponent<SlotPicker>();
    Button* slot = ButtonAt("Slot2", {400, 400});

    ui_test::TestContext ctx;
    // The name given here is what the "ref" in the JSON below is looked up by, so the two strings
    // must match.
    ctx.objects.push_back({"levelFlow/SlotPicker", picker});
    Json data = Json::parse(
        R"([{"target": {"ref": "levelFlow/SlotPicker"}, "operation": "SelectCustomization", "args": [2]}])");
    const FieldInfo* field = Registry::Of<Button>()->FindField("onClick");
    ASSERT_NE(field, nullptr);
    // Fills the button's onClick from the JSON, as a scene load would. The message checks for an
    // empty error list before taking its first entry.
    ASSERT_TRUE(field->read(*slot, data, ctx)) << (ctx.errors.empty() ? "" : ctx.errors[0]);

    TapAndRun({400, 400});
    EXPECT_EQ(picker->picked, std::vector<int>{2});
    TapAndRun({400, 400});
    // The binding survives its first use. The extra parentheses keep the macro from splitting its
    // arguments at the comma in the braces.
    EXPECT_EQ(picker->picked, (std::vector<int>{2, 2}));
}

TEST_F(UiEvents, DraggingTakesThePressFromAButtonUnderneath) {
    Image* view = ImageAt("View", {500, 500}, 400);
    auto* log = view->gameObject().AddComponent<PointerLog>();
    // Item is a child of View, so a press on it lands on the button while the log sits on an
    // ancestor.
    Button* item = Counted("Item", {500, 500}, 100, &view->gameObject());
    item->gameObject().GetComponent<RectTransform>()->SetAnchors(Vec2(0.5f), Vec2(0.5f));
    item->gameObject().GetComponent<RectTransform>()->SetAnchoredPosition(Vec2(0));

    InputFeed::SetPointer({500, 500});
    InputFeed::PressPrimary();
    engine.RunFrame();
    EXPECT_TRUE(item->isPressed());
    EXPECT_TRUE(log->events.empty()) << "the button takes the press; the view only drags";
    InputFeed::SetPointer({505, 500});  // under the drag threshold
    engine.RunFrame();
    EXPECT_TRUE(log->events.empty());
    // Past the threshold, the drag starts and the button loses its press. The first delta is 25,
    // from the last position 505, not 30 from where the press began.
    InputFeed::SetPointer({530, 500});
    engine.RunFrame();
    EXPECT_FALSE(item->isPressed());
    InputFeed::SetPointer({540, 500});
    engine.RunFrame();
    engine.RunFrame();  // no movement: no drag event
    // Move and release fall in the same frame: the last movement (520 - 540 = -20) is still
    // reported before "end". The pointer is over Item (450..550) again, but its press is gone, so
    // no click follows.
    InputFeed::SetPointer({520, 500});
    InputFeed::ReleasePrimary();
    engine.RunFrame();
    EXPECT_EQ(log->events, (std::vector<std::string>{"begin", "drag 25", "drag 10", "drag -20", "end"}));
    EXPECT_TRUE(clicks.empty());

    // Without a drag handler on it, the view takes presses itself.
    log->events.clear();
    // Inside View (300..700) but outside Item, so no button stands in the way.
    TapAndRun({350, 350});
    EXPECT_EQ(log->events, (std::vector<std::string>{"down", "up"}));
}

TEST_F(UiEvents, ATouchTapClicksOnce) {
    Button* b = Counted("B", {300, 300});
    InputFeed::BeginTouch(7, {300, 300});
    engine.RunFrame();
    InputFeed::EndTouch(7);
    engine.RunFrame();
    // An extra frame after the release, so that a late second click would show up in the count.
    engine.RunFrame();
    EXPECT_EQ(clicksOf(b, clicks), 1);
}

TEST_F(UiEvents, MasksClipWhatThePointerCanHit) {
    Image* viewport = ImageAt("Viewport", {500, 500}, 200);
    // The viewport catches nothing itself, yet its mask must still clip its children.
    viewport->raycastTarget = false;
    viewport->gameObject().AddComponent<RectMask2D>();
    Button* inside = Counted("Inside", {50, 100}, 60, &viewport->gameObject());  // screen 450, 500
    Button* outside =
        Counted("Outside", {260, 100}, 60, &viewport->gameObject());  // screen 660, 500: past the edge
    TapAndRun({450, 500});
    // This is Outside's own centre; without the clip at 600 the tap would click it.
    TapAndRun({660, 500});
    EXPECT_EQ(clicksOf(inside, clicks), 1);
    EXPECT_EQ(clicksOf(outside, clicks), 0);
}

TEST_F(UiEvents, PointerOverGameObjectAnswersForTheMouseAndForTouches) {
    Image* img = ImageAt("Image", {300, 300}, 100);
    InputFeed::SetPointer({300, 300});
    engine.RunFrame();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    // The image covers 250..350, so this is one unit past its right edge.
    InputFeed::SetPointer({351, 300});
    engine.RunFrame();
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());

    InputFeed::BeginTouch(3, {320, 280});
    engine.RunFrame();
    // The mouse still rests at 351, off the image, so a true answer here must come from finger 3's
    // own position.
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(3));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(4)) << "no such finger";
    img->raycastTarget = false;
    // No frame runs between the change and the question, so the answer has to follow the flag as
    // it is now; the same goes for hiding the object below.
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(3));
    img->raycastTarget = true;
    img->gameObject().SetActive(false);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(3));
}
