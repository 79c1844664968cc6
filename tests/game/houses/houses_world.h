// Test support for the shipped house templates: the makeover suites' world on the game's own
// resources/ tree, so the suites read exactly the templates, customizations and materials that a
// player gets. Each test owns one world.
#pragma once
#include <memory>
#include <string>

#include "platform/data/prefab.h"
#include "tests/game/makeover/makeover_world.h"

namespace housestest {

constexpr double kStep = makeovertest::kStep;

class World : public makeovertest::World {
  public:
    World() : makeovertest::World(std::string(TINTTOWN_RESOURCES_DIR)) {}

    std::shared_ptr<engine::Prefab> Template(const std::string& path) {
        return loader.Load<engine::Prefab>(path);
    }
};

}  // namespace housestest
