// DataChecks: rules about a component's scene-set values that only the resource tree can
// answer (a count of templates, a folder that must lie inside the root). A component type
// registers one check; `validate` runs it on every such component of every scene and template
// it reads, and the component runs the same check when the game starts, so both report the
// same problem in the same words. A check only reads: it never changes the component. It may
// load what the component names (a template it plays) through the loader, which caches it.
#pragma once
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace engine {

class ResourceLoader;

class DataChecks {
  public:
    // Appends one line per problem, each starting with ErrorPrefix(component).
    using Check = std::function<void(const Component& component, ResourceLoader& loader,
                                     std::vector<std::string>& problems)>;

    // Replaces an earlier check of the same type.
    static void Register(std::type_index type, Check check);
    // The problems of every component below root, root included, in hierarchy order.
    static std::vector<std::string> Run(const GameObject& root, ResourceLoader& loader);
};

}  // namespace engine
