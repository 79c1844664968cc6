// The pointer hit test's picture of a canvas: a street shows and hides the UI of its spots as they
// scroll in and out of view, and each change rebuilds the picture. The picture's lists are sized
// for the hidden parts too, so showing more of them than ever before allocates nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/input_feed.h"
#include "support/counting_allocator.h"
#include "tests/platform/ui/ui_test_support.h"

using namespace engine;

namespace {

class HitIndexUi : public ui_test::UiFixture {};

TEST_F(HitIndexUi, ShowingHiddenPartsRebuildsWithoutAllocating) {
#ifdef TINTTOWN_NO_ALLOCATION_COUNT
    GTEST_SKIP() << "allocations are not counted under the sanitizers";
#else
    InputFeed::SetScreen(1080, 1920);  // scale 1: canvas units are pixels
    // Spots in a row, all hidden: each holds a button image with a label image inside.
    std::vector<GameObject*> spots;
    for (int i = 0; i < 40; ++i) {
        const Vec2 at(60.f + 24.f * static_cast<float>(i), 400.f);
        Image* button = ImageAt("Spot" + std::to_string(i), at, 20);
        ImageAt("Label" + std::to_string(i), {10, 10}, 8, &button->gameObject());
        button->gameObject().SetActive(false);
        spots.push_back(&button->gameObject());
    }
    ASSERT_EQ(EventSystem::RaycastTopmost({60, 400}), nullptr);  // the picture of the hidden row
    const auto builds = canvas->hitIndex().builds();
    for (int i = 0; i < 40; ++i) {
        const Vec2 at(60.f + 24.f * static_cast<float>(i), 400.f);
        const Vec2 beside = at + Vec2(8, 0);  // on the button, off its label
        spots[size_t(i)]->SetActive(true);
        Graphic* label = nullptr;
        Graphic* button = nullptr;
        long long made = 0;
        {
            bench::AllocationCount count;
            label = EventSystem::RaycastTopmost(at);
            button = EventSystem::RaycastTopmost(beside);
            made = count.made();
        }
        EXPECT_EQ(made, 0) << "showing spot " << i;
        ASSERT_NE(label, nullptr) << i;
        EXPECT_EQ(label->gameObject().name(), "Label" + std::to_string(i));
        ASSERT_NE(button, nullptr) << i;
        EXPECT_EQ(button->gameObject().name(), "Spot" + std::to_string(i));
    }
    EXPECT_EQ(canvas->hitIndex().builds(), builds + 40);  // one rebuild per change, each one checked
#endif
}

}  // namespace
