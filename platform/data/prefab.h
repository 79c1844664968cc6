// Prefab: a template loaded from a JSON object file ("Houses/House_3"). It holds one object
// tree built outside any scene, so none of its hooks ever run; Scene::Instantiate copies it
// (engine::Scene::Current()->Instantiate(*prefab->root, parent)). The asset owns the tree; it is
// shared through the loader's cache and must not be changed once loaded. Main thread only.
#pragma once
#include <memory>

#include "platform/core/asset.h"
#include "platform/core/game_object.h"

namespace engine {

class Prefab : public Asset {
  public:
    std::unique_ptr<GameObject> root;
};

}  // namespace engine
