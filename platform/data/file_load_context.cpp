/*
 * Gives the field codecs of one file their references, assets and error lines. Ids must be added
 * through AddId before ResolveRef can find them. LoadAsset and Error share assetProblem: the
 * reason left by a load is appended to the next error and then cleared, so that it does not stick
 * to later ones.
 */
#include "platform/data/file_load_context.h"

#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/data/resource_loader.h"

namespace engine {

FileLoadContext::FileLoadContext(std::string file, ResourceLoader* loader)
    : fileName(std::move(file)), loader(loader) {}

bool FileLoadContext::AddId(const std::string& id, GameObject* object) {
    return ids.emplace(id, object).second;
}

Object* FileLoadContext::ResolveRef(std::string_view ref) {
    std::string_view id = ref;
    std::string_view typeName;
    // "door" gives the object itself and "door/Light" its Light component, while "door/" names no
    // type and gives null.
    if (auto slash = ref.find('/'); slash != std::string_view::npos) {
        id = ref.substr(0, slash);
        typeName = ref.substr(slash + 1);
        if (typeName.empty()) return nullptr;
    }
    auto it = ids.find(std::string(id));
    if (it == ids.end()) return nullptr;
    GameObject* object = it->second;
    if (typeName.empty()) return object;
    // The Transform comes from the object itself, before the registry or the component list is
    // asked.
    if (typeName == "Transform") return &object->transform();
    const TypeInfo* type = Registry::Find(typeName);
    if (!type) return nullptr;
    // A component of a derived type also matches, and the first match in the object's component
    // order wins.
    for (auto& c : object->Components())
        if (const TypeInfo* t = Registry::TypeOf(*c); t && t->IsA(*type)) return c.get();
    return nullptr;
}

std::shared_ptr<Asset> FileLoadContext::LoadAsset(std::string_view path, std::type_index kind) {
    assetProblem.clear();
    if (!loader) {
        assetProblem = "no resource loader";
        return nullptr;
    }
    return loader->LoadReferenced(path, kind, assetProblem);
}

void FileLoadContext::Error(std::string_view problem) {
    std::string line = fileName + ": " + Location() + ": " + std::string(problem);
    // The codec's "no asset ..." line gains the loader's reason, so one problem stays one line.
    if (!assetProblem.empty()) {
        line += " (" + assetProblem + ")";
        assetProblem.clear();
    }
    if (loader)
        loader->Report(line);
    else
        Log::Error(line);
    lines.push_back(std::move(line));
}

}  // namespace engine
