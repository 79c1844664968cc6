// SceneLoader: loads a scene file ("Scenes/Main", the object file format of ObjectFile) into an
// engine::Scene. All objects are built first, then adopted as roots, then the creation hooks
// (Awake, OnEnable) run root by root in file order, so every creation hook of the file runs
// before any Start; Start follows in the next frame. Bad data is reported and skipped; the
// result lists every error line of the load, nested asset loads included.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace engine {

class ResourceLoader;

struct SceneLoadResult {
    bool loaded = false;  // the file was read and parsed, and is an object file
    std::vector<Ref<GameObject>> roots;
    std::vector<std::string> errors;
    bool ok() const { return loaded && errors.empty(); }
};

class SceneLoader {
  public:
    static SceneLoadResult Load(std::string_view path, Scene& scene, ResourceLoader& loader);
};

}  // namespace engine
