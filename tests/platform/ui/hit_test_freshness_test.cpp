// The pointer hit test answers from a structure the event system keeps between calls. Whatever
// changes in the UI — an element moved (by its layout, by writing its transform, with its
// parent), shown or hidden, disabled, reparented, added or destroyed, a canvas re-sorted — the
// next answer must be the one a fresh walk of the UI gives. Each case warms the hit test first,
// changes the UI, and asks at once (no frame between) and again after a frame; every answer is
// also compared, over a grid of points, with a walk of a freshly built draw list.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/input/input_feed.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform_utility.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_draw_list.h"
#include "tests/platform/ui/ui_test_support.h"

using namespace engine;

namespace {

struct Probe {
    Vec2 at;
    const char* now;              // topmost target's object name right after the change ("" none)
    const char* later = nullptr;  // after a frame; null: the same as now
};

class FreshnessUi;

// A change made to the fixture's UI, and what the hit test must answer after it.
struct Case {
    const char* name;
    std::function<void(FreshnessUi&)> change;
    std::vector<Probe> probes;
};

std::string NameOf(const Graphic* g) {
    return g ? g->gameObject().name() : "";
}

bool ContainsPoint(Graphic* g, Vec2 p) {
    RectTransform* rt = g->rectTransform();
    return rt && RectTransformUtility::RectangleContainsScreenPoint(*rt, p);
}

// The answer of a fresh walk: the draw list built now, searched back to front.
std::string ReferenceTopmost(Vec2 p) {
    std::vector<UiDrawItem> items;
    CollectUiDrawList(items);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        Graphic* g = it->graphic.get();
        if (!it->raycastable || !g) continue;
        if (it->clipped && !it->clipRect.Contains(p)) continue;
        if (ContainsPoint(g, p)) return NameOf(g);
    }
    return "";
}

// The UI every case starts from.
class FreshnessUi : public ui_test::UiFixture {
  public:
    FreshnessUi() {
        InputFeed::SetScreen(1080, 1920);           // scale 1: canvas units are pixels
        back = ImageAt("Back", {300, 300}, 200);    // 200..400
        front = ImageAt("Front", {360, 360}, 200);  // 260..460, a later sibling: on top of Back
        panel = MakeRect("Panel", nullptr, Square({800, 800}, 300));     // 650..950, draws nothing
        item = ImageAt("Item", {150, 150}, 100, &panel->gameObject());   // the panel's centre
        masked = MakeRect("Masked", nullptr, Square({300, 1200}, 200));  // clips to 200..400, 1100..1300
        mask = masked->gameObject().AddComponent<RectMask2D>();
        wide = ImageAt("Wide", {100, 100}, 600, &masked->gameObject());
        grouped = MakeRect("Group", nullptr, Square({800, 1500}, 200));
        group = grouped->gameObject().AddComponent<CanvasGroup>();
        inGroup = ImageAt("Grouped", {100, 100}, 100, &grouped->gameObject());
        GameObject* lower = engine.scene().CreateObject("Lower");
        underCanvas = lower->AddComponent<Canvas>();
        underCanvas->sortingOrder = -1;
        under = ImageAt("Under", {300, 300}, 200, lower);  // beneath Back and Front
    }

    static ui_test::RectSpec Square(Vec2 center, float size) {
        ui_test::RectSpec s;
        s.anchorMin = s.anchorMax = Vec2(0);
        s.position = center;
        s.size = Vec2(size);
        return s;
    }

    // Asks over the whole screen and runs a frame: the hit test has built its picture of this UI.
    void Warm() {
        for (float x = 100; x < 1080; x += 200)
            for (float y = 100; y < 1920; y += 200) (void)EventSystem::RaycastTopmost({x, y});
        engine.RunFrame();
    }

    // The hit test's answer first (so the reference walk cannot lay anything out for it), then
    // the reference's, over a grid that crosses every element's edges.
    void ExpectSameAsFreshWalkEverywhere(const char* when) {
        for (float x = 180; x <= 1000; x += 40)
            for (float y = 180; y <= 1700; y += 40) {
                std::string got = NameOf(EventSystem::RaycastTopmost({x, y}));
                std::string want = ReferenceTopmost({x, y});
                if (got != want) {
                    ADD_FAILURE() << when << ": at (" << x << ", " << y << ") the hit test says '" << got
                                  << "', a fresh walk '" << want << "'";
                    return;
                }
            }
    }

    // The cases' changes reach the fixture's scene and builders.
    using UiFixture::canvas;
    using UiFixture::canvasObject;
    using UiFixture::engine;
    using UiFixture::ImageAt;

    Image* back = nullptr;
    Image* front = nullptr;
    RectTransform* panel = nullptr;
    Image* item = nullptr;
    RectTransform* masked = nullptr;
    RectMask2D* mask = nullptr;
    Image* wide = nullptr;
    RectTransform* grouped = nullptr;
    CanvasGroup* group = nullptr;
    Image* inGroup = nullptr;
    Canvas* underCanvas = nullptr;
    Image* under = nullptr;
};

class Freshness : public FreshnessUi, public ::testing::WithParamInterface<Case> {};

}  // namespace

TEST_P(Freshness, AnswersAsAFreshWalkAfterTheChange) {
    const Case& c = GetParam();
    Warm();
    // The unchanged UI answers as built.
    EXPECT_EQ(NameOf(EventSystem::RaycastTopmost({380, 380})), "Front");
    EXPECT_EQ(NameOf(EventSystem::RaycastTopmost({220, 220})), "Back");
    EXPECT_EQ(NameOf(EventSystem::RaycastTopmost({800, 800})), "Item");
    EXPECT_EQ(NameOf(EventSystem::RaycastTopmost({300, 1150})), "Wide");
    EXPECT_EQ(NameOf(EventSystem::RaycastTopmost({500, 1200})), "") << "outside the mask";
    EXPECT_EQ(NameOf(EventSystem::RaycastTopmost({800, 1500})), "Grouped");

    c.change(*this);
    for (const Probe& p : c.probes)
        EXPECT_EQ(NameOf(EventSystem::RaycastTopmost(p.at)), p.now)
            << "right after the change, at (" << p.at.x << ", " << p.at.y << ")";
    ExpectSameAsFreshWalkEverywhere("right after the change");

    engine.RunFrame();
    for (const Probe& p : c.probes)
        EXPECT_EQ(NameOf(EventSystem::RaycastTopmost(p.at)), p.later ? p.later : p.now)
            << "a frame later, at (" << p.at.x << ", " << p.at.y << ")";
    ExpectSameAsFreshWalkEverywhere("a frame later");
}

namespace {

Transform& T(Component* c) {
    return c->transform();
}

const std::vector<Case> kCases = {
    {"MovedByItsLayout",
     [](FreshnessUi& f) {
         f.front->rectTransform()->SetAnchoredPosition({660, 360});
     },
     {{{380, 380}, "Back"}, {{700, 360}, "Front"}}},
    {"MovedByWritingItsTransform",
     [](FreshnessUi& f) { T(f.front).localPosition.x += 300; },
     {{{380, 380}, "Back"}, {{700, 360}, "Front"}}},
    {"MovedWithItsParent",
     [](FreshnessUi& f) {
         f.panel->SetAnchoredPosition({400, 800});
     },
     {{{800, 800}, ""}, {{400, 800}, "Item"}}},
    {"RotatedAboutItsCentre",
     [](FreshnessUi& f) { T(f.front).localRotation = Euler(0, 0, 45); },
     {{{265, 265}, "Back"}, {{360, 360}, "Front"}}},
    {"ScaledToNothing", [](FreshnessUi& f) { T(f.front).localScale = Vec3(0); }, {{{380, 380}, "Back"}}},
    {"ParentResizedAndAStretchedChildFollows",
     [](FreshnessUi& f) {
         RectTransform* rt = f.item->rectTransform();  // fills the panel
         rt->SetAnchors(Vec2(0), Vec2(1));
         rt->SetSizeDelta(Vec2(0));
         rt->SetAnchoredPosition(Vec2(0));
         f.Warm();
         f.panel->SetSizeDelta(Vec2(600));  // 500..1100
     },
     {{{520, 800}, "Item"}, {{1050, 1050}, "Item"}}},
    {"Hidden", [](FreshnessUi& f) { f.front->gameObject().SetActive(false); }, {{{380, 380}, "Back"}}},
    {"ShownAgain",
     [](FreshnessUi& f) {
         f.front->gameObject().SetActive(false);
         f.Warm();
         f.front->gameObject().SetActive(true);
     },
     {{{380, 380}, "Front"}}},
    {"ParentHidden", [](FreshnessUi& f) { f.panel->gameObject().SetActive(false); }, {{{800, 800}, ""}}},
    {"AddedUnderAHiddenParentThenShown",
     [](FreshnessUi& f) {
         f.panel->gameObject().SetActive(false);
         f.Warm();
         f.ImageAt("Late", {50, 50}, 40, &f.panel->gameObject());  // 680..720 on screen
         f.panel->gameObject().SetActive(true);
     },
     {{{700, 700}, "Late"}, {{800, 800}, "Item"}}},
    {"GraphicDisabled", [](FreshnessUi& f) { f.front->SetEnabled(false); }, {{{380, 380}, "Back"}}},
    {"NoLongerARaycastTarget",
     [](FreshnessUi& f) { f.front->raycastTarget = false; },
     {{{380, 380}, "Back"}}},
    // Its local values stay and the layout re-anchors it to Front's lower left: 360..460.
    {"ReparentedKeepingItsLocalValues",
     [](FreshnessUi& f) { T(f.item).SetParent(&T(f.front), false); },
     {{{450, 450}, "Item"}, {{800, 800}, ""}}},
    {"ReparentedKeepingItsWorldPlaceThenCarried",
     [](FreshnessUi& f) {
         T(f.item).SetParent(&T(f.back), true);
         f.back->rectTransform()->SetAnchoredPosition({100, 300});  // Item goes 200 to the left
     },
     {{{800, 800}, ""}, {{600, 800}, "Item"}}},
    {"SiblingOrderChangedByReparenting",
     [](FreshnessUi& f) {  // out and back in: Back is now the last child, drawn over Front
         T(f.back).SetParent(nullptr, true);
         T(f.back).SetParent(&f.canvasObject->transform(), true);
     },
     {{{380, 380}, "Back"}}},
    {"ReparentedIntoTheCanvasFromOutside",
     [](FreshnessUi& f) {
         GameObject* outside = f.engine.scene().CreateObject("Outside");
         Image* stray = f.ImageAt("Stray", {380, 380}, 50, outside);
         f.Warm();
         T(stray).SetParent(&f.canvasObject->transform(), true);
     },
     {{{380, 380}, "Stray"}}},
    {"MovedToTheOtherCanvas",
     [](FreshnessUi& f) { T(f.front).SetParent(&T(f.underCanvas), true); },
     {{{380, 380}, "Back"}, {{450, 450}, "Front"}}},
    {"Added",
     [](FreshnessUi& f) {
         f.ImageAt("New", {380, 380}, 50);
     },
     {{{380, 380}, "New"}}},
    {"GraphicAddedToAPlainRect",
     [](FreshnessUi& f) { f.panel->gameObject().AddComponent<Image>(); },
     {{{700, 700}, "Panel"}, {{800, 800}, "Item"}}},
    {"Destroyed",
     [](FreshnessUi& f) { Scene::Destroy(&f.front->gameObject()); },
     {{{380, 380}, "Front", "Back"}}},
    {"GraphicDestroyed", [](FreshnessUi& f) { Scene::Destroy(f.front); }, {{{380, 380}, "Front", "Back"}}},
    {"DestroyedAtOnce",
     [](FreshnessUi& f) { f.engine.scene().DestroyImmediate(&f.front->gameObject()); },
     {{{380, 380}, "Back"}}},
    {"DestroyedThenAnotherAdded",
     [](FreshnessUi& f) {
         Scene::Destroy(&f.front->gameObject());
         f.engine.RunFrame();                  // gone
         f.ImageAt("Front", {460, 460}, 200);  // same name, another place, the same child slot
     },
     {{{380, 380}, "Front"}, {{280, 280}, "Back"}}},
    // Between two hit tests the old graphic goes and a new one takes its slot: the same count of
    // components on the same object, but not the same components.
    {"GraphicSwappedForAnother",
     [](FreshnessUi& f) {
         GameObject& g = f.front->gameObject();
         Scene::Destroy(f.front);
         f.engine.RunFrame();  // its hit test still saw the old image; the frame's end removed it
         g.AddComponent<Text>()->raycastTarget = false;
     },
     {{{380, 380}, "Back"}}},
    {"CanvasSortedAbove", [](FreshnessUi& f) { f.underCanvas->sortingOrder = 1; }, {{{380, 380}, "Under"}}},
    {"CanvasDisabled",
     [](FreshnessUi& f) { f.canvas->SetEnabled(false); },
     {{{380, 380}, "Under"}, {{800, 800}, ""}}},
    {"GroupStopsBlocking", [](FreshnessUi& f) { f.group->blocksRaycasts = false; }, {{{800, 1500}, ""}}},
    {"GroupDisabled",
     [](FreshnessUi& f) {
         f.group->blocksRaycasts = false;
         f.Warm();
         f.group->SetEnabled(false);
     },
     {{{800, 1500}, "Grouped"}}},
    {"MaskMoved",
     [](FreshnessUi& f) {
         f.masked->SetAnchoredPosition({500, 1200});
     },
     {{{300, 1150}, ""}, {{500, 1200}, "Wide"}}},
    {"MaskDisabled", [](FreshnessUi& f) { f.mask->SetEnabled(false); }, {{{500, 1200}, "Wide"}}},
    {"MaskAdded",
     [](FreshnessUi& f) {
         f.item->rectTransform()->SetSizeDelta(Vec2(500));  // 550..1050, past the panel
         f.Warm();
         f.panel->gameObject().AddComponent<RectMask2D>();
     },
     {{{600, 800}, ""}, {{700, 800}, "Item"}}},
    {"ScreenResized",
     [](FreshnessUi&) { InputFeed::SetScreen(2160, 3840); },  // scale 2
     {{{440, 440}, "Back"}, {{1600, 1600}, "Item"}}},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(UiChanges, Freshness, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

// The picture is a cache: moves, flags and screen changes are read live and cost no rebuild;
// only a change of the UI's shape does.
TEST_F(FreshnessUi, OnlyAChangeOfShapeRebuildsThePicture) {
    Warm();
    const auto builds = [this] { return canvas->hitIndex().builds(); };
    const auto before = builds();
    front->rectTransform()->SetAnchoredPosition({660, 360});
    T(back).localPosition.y += 10;
    front->SetEnabled(false);
    back->raycastTarget = false;
    group->blocksRaycasts = false;
    mask->SetEnabled(false);
    panel->SetSizeDelta(Vec2(400));
    InputFeed::SetScreen(2160, 3840);
    Warm();
    EXPECT_EQ(builds(), before);

    panel->gameObject().SetActive(false);
    (void)EventSystem::RaycastTopmost({800, 800});
    EXPECT_EQ(builds(), before + 1);
    ImageAt("New", {380, 380}, 50);
    (void)EventSystem::RaycastTopmost({800, 800});
    EXPECT_EQ(builds(), before + 2);
}
