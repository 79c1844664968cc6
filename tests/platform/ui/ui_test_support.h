// A canvas in a fresh engine, and small builders for UI rectangles, images and buttons.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/field_codec.h"
#include "platform/core/game_object.h"
#include "platform/input/input_feed.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace ui_test {

// Resolves "id/Type" references to objects the test registered; loads no assets.
class TestContext : public engine::LoadContext {
  public:
    // Searched front to back, so the first of two entries with the same key wins. The pointers are
    // borrowed and must stay valid for as long as references are resolved.
    std::vector<std::pair<std::string, engine::Object*>> objects;
    std::vector<std::string> errors;
    engine::Object* ResolveRef(std::string_view ref) override {
        for (auto& [k, o] : objects)
            if (k == ref) return o;
        return nullptr;
    }
    // An asset reference gives null without adding to errors.
    std::shared_ptr<engine::Asset> LoadAsset(std::string_view, std::type_index) override { return nullptr; }
    void Error(std::string_view p) override { errors.emplace_back(p); }
};

struct RectSpec {
    engine::Vec2 anchorMin{0.5f, 0.5f};
    engine::Vec2 anchorMax{0.5f, 0.5f};
    engine::Vec2 pivot{0.5f, 0.5f};
    engine::Vec2 position{0, 0};
    engine::Vec2 size{100, 100};
};

class UiFixture : public ::testing::Test {
  protected:
    // Runs once the members below are initialised, so the engine already exists here. Building the
    // canvas here instead of in SetUp lets a derived fixture define its own SetUp without calling
    // this one.
    UiFixture() {
        canvasObject = engine.scene().CreateObject("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
    }
    engine::RectTransform* MakeRect(const std::string& name, engine::GameObject* parent, const RectSpec& s) {
        engine::GameObject* g =
            engine.scene().CreateObject(name, parent ? &parent->transform() : &canvasObject->transform());
        auto* rt = g->AddComponent<engine::RectTransform>();
        rt->SetAnchors(s.anchorMin, s.anchorMax);
        rt->SetPivot(s.pivot);
        rt->SetSizeDelta(s.size);
        rt->SetAnchoredPosition(s.position);
        return rt;
    }
    // A centred square image of `size` pixels at `center` (screen pixels at scale 1).
    engine::Image* ImageAt(const std::string& name, engine::Vec2 center, float size = 100,
                           engine::GameObject* parent = nullptr) {
        RectSpec s;
        // Both anchors move to the corner, so position counts from there and not from the parent's
        // middle. The pivot stays at 0.5: center (200, 150) with size 100 covers 150 to 250 across
        // and 100 to 200 up.
        s.anchorMin = s.anchorMax = engine::Vec2(0, 0);
        s.position = center;
        s.size = engine::Vec2(size);
        return MakeRect(name, parent, s)->gameObject().AddComponent<engine::Image>();
    }
    engine::Button* ButtonAt(const std::string& name, engine::Vec2 center, float size = 100,
                             engine::GameObject* parent = nullptr) {
        // The image comes first, so the button's object already has one when the button is added.
        return ImageAt(name, center, size, parent)->gameObject().AddComponent<engine::Button>();
    }
    // Feeds a tap at p and runs the frame that sees it.
    void TapAndRun(engine::Vec2 p) {
        // The tap has to be fed before the frame runs, or that frame would not see it.
        engine::InputFeed::Tap(p);
        engine.RunFrame();
    }

    engine::Engine engine;
    // Borrowed from the engine's scene.
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

}  // namespace ui_test
