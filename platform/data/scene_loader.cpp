#include "platform/data/scene_loader.h"

#include "platform/data/error_sink.h"
#include "platform/data/object_file.h"
#include "platform/data/resource_loader.h"

namespace engine {

SceneLoadResult SceneLoader::Load(std::string_view path, Scene& scene, ResourceLoader& loader) {
    SceneLoadResult result;
    ErrorSink sink(loader, result.errors);
    Json doc;
    if (!loader.ReadJson(path, doc)) return result;
    ObjectTree tree = ObjectFile::Build(doc, std::string(path) + ".json", &loader);
    // Another kind of file (a material, say) is not a scene: its error is written, nothing loads.
    result.loaded = doc.is_object() && doc.contains("objects");
    if (!result.loaded) return result;
    for (auto& root : tree.roots) result.roots.emplace_back(scene.Adopt(std::move(root)));
    // A hook may destroy another root: the handles read as none then.
    for (auto& root : result.roots)
        if (GameObject* g = root.get()) scene.RunCreationHooks(*g);
    return result;
}

}  // namespace engine
