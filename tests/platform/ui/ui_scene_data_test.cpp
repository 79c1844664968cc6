// Scene data configures the UI components through the registry, the way the loader does:
// fields are read before the component joins its object.
#include <gtest/gtest.h>

#include "platform/core/registry.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_element_group.h"
#include "tests/platform/ui/ui_test_support.h"

using namespace engine;

namespace {

// Builds UI components from JSON text through the type registry and checks that the fields arrive
// and take effect in layout, graphics, panels and sliders. A component is created detached, filled
// field by field and only then handed to its object, so its setters have to work before it has an
// owner. References between components are resolved by name through the shared context, so a
// target has to be added there before the component that refers to it is loaded.
class UiSceneData : public ui_test::UiFixture {
  protected:
    // Creates a registered component, reads its fields from JSON, then attaches it.
    template <class T>
    T* Load(GameObject* g, const char* fields) {
        const TypeInfo* type = Registry::Of<T>();
        // These checks are EXPECT, not ASSERT, because ASSERT needs a function returning void. The
        // null tests after them stop a missing type or field from being dereferenced.
        EXPECT_NE(type, nullptr);
        if (!type) return nullptr;
        std::unique_ptr<Component> c = Registry::Create(*type);
        Json j = Json::parse(fields);
        for (auto& [name, value] : j.items()) {
            const FieldInfo* f = type->FindField(name);
            EXPECT_NE(f, nullptr) << type->name << "." << name;
            if (f) {
                EXPECT_TRUE(f->read(*c, value, ctx)) << type->name << "." << name;
            }
        }
        // Ownership passes to the object here; the returned pointer is only borrowed.
        return static_cast<T*>(g->Attach(std::move(c)));
    }
    ui_test::TestContext ctx;
};

}  // namespace

TEST_F(UiSceneData, FieldsConfigureLayoutGraphicsAndPanels) {
    GameObject* g = engine.scene().CreateObject("Corner", &canvasObject->transform());
    auto* rt = Load<RectTransform>(g, R"({"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                          "anchoredPosition": [-20, -30], "sizeDelta": [200, 100]})");
    // From the top-right corner (1080, 1920), the offset gives (1060, 1890); taking off the size
    // of 200 x 100 leaves the lower-left corner at (860, 1790).
    Rect r = rt->GetWorldRect();
    EXPECT_EQ(r, Rect(860, 1790, 200, 100));

    auto* img = Load<Image>(
        g, R"({"color": "#FF000080", "raycastTarget": false, "type": "Filled", "fillAmount": 0.5})");
    EXPECT_FLOAT_EQ(img->color.r, 1.f);
    // The last two hex digits are alpha: 80 is 128 of 255.
    EXPECT_NEAR(img->color.a, 128.f / 255.f, 1e-6f);
    EXPECT_FALSE(img->raycastTarget);
    EXPECT_EQ(img->type, ImageType::Filled);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.5f);

    auto* label =
        Load<Text>(engine.scene().CreateObject("Label", &g->transform()),
                   R"({"text": "LEVEL 1", "fontSize": 64, "alignment": "UpperLeft", "fontStyle": "Bold"})");
    EXPECT_EQ(label->text, "LEVEL 1");
    EXPECT_EQ(label->alignment, TextAnchor::UpperLeft);
    EXPECT_EQ(label->fontStyle, FontStyle::Bold);

    auto* button = Load<Button>(g, R"({"interactable": false})");
    EXPECT_FALSE(button->interactable);

    GameObject* hintObject = engine.scene().CreateObject("Hint", &canvasObject->transform());
    auto* hint = Load<UIElement>(hintObject, R"({"animation": "Fade", "animationDuration": 0.5})");
    // Registers the hint under the name that the group's "ref" uses below.
    ctx.objects.push_back({"hint/UIElement", hint});
    auto* group = Load<UIElementGroup>(g, R"({"elements": [{"ref": "hint/UIElement"}], "showScale": 0.5})");
    EXPECT_EQ(hint->animation, PanelAnimation::Fade);
    EXPECT_FLOAT_EQ(hint->animationDuration, 0.5f);
    ASSERT_EQ(group->elements.size(), 1u);
    EXPECT_EQ(group->elements[0].get(), hint);
    EXPECT_FLOAT_EQ(group->showScale, 0.5f);

    auto* slider =
        Load<Slider>(g, R"({"minValue": 0, "maxValue": 150, "value": 12, "direction": "BottomToTop"})");
    // The value has to survive loading together with its range: held to the default range of 0 to
    // 1 it would read 1. Normalized, it is 12 / 150 = 0.08.
    EXPECT_FLOAT_EQ(slider->value(), 12.f);
    EXPECT_NEAR(slider->normalizedValue(), 0.08f, 1e-6f);

    auto* overlay =
        Load<Canvas>(engine.scene().CreateObject("Overlay"),
                     R"({"matchWidthOrHeight": 1, "sortingOrder": 3, "referenceResolution": [540, 960]})");
    // Matching the height gives 1920 / 960 = 2.
    EXPECT_FLOAT_EQ(overlay->scaleFactor(), 2.f);
    EXPECT_EQ(overlay->sortingOrder, 3);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(ctx.errors.empty()) << ctx.errors.front();
}
