// An object offering fewer customizations than the panel has slots says so once, however often
// it is selected (the built-in player comes back to it again and again).
#include <gtest/gtest.h>

#include "game/makeover/customizable_object.h"
#include "game/makeover/level_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"

TEST(SlotShortage, IsSaidOncePerObjectHoweverOftenItIsSelected) {
    engine::Engine e;
    auto* level = e.scene().CreateObject("Level")->AddComponent<LevelManager>();
    for (int i = 0; i < 3; ++i)
        level->selectionIMGS.emplace_back(e.scene().CreateObject("Slot")->AddComponent<engine::Image>());
    auto* door = e.scene().CreateObject("Door")->AddComponent<CustomizableObject>();
    auto* wall = e.scene().CreateObject("Wall")->AddComponent<CustomizableObject>();
    engine::LogCapture cap;
    for (int round = 0; round < 5; ++round) {
        level->SetCurrentActiveObject(door, 0);
        level->SetCurrentActiveObject(wall, 1);
    }
    EXPECT_EQ(cap.Count("CustomizableObject on 'Door': offers 0 customizations for 3 slots"), 1);
    EXPECT_EQ(cap.Count("CustomizableObject on 'Wall': offers 0 customizations for 3 slots"), 1);
    EXPECT_EQ(cap.ErrorCount(), 2);
}
