// FileLoadContext: the LoadContext of one data file (a scene, template or data asset). It
// resolves "id" and "id/Type" references against the objects of the file, loads referenced
// assets through the resource loader, and turns a codec's problem into one error line
//   "<file>: <JSON location>: <problem>"
// written through the loader (or the log when there is none) and kept in errors().
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/field_codec.h"
#include "platform/core/game_object.h"

namespace engine {

class ResourceLoader;

class FileLoadContext : public LoadContext {
  public:
    FileLoadContext(std::string file, ResourceLoader* loader);

    Object* ResolveRef(std::string_view ref) override;
    std::shared_ptr<Asset> LoadAsset(std::string_view path, std::type_index kind) override;
    void Error(std::string_view problem) override;

    // Makes "id" name object in references; false when the id is taken.
    bool AddId(const std::string& id, GameObject* object);
    const std::vector<std::string>& errors() const { return lines; }
    const std::string& file() const { return fileName; }

  private:
    std::string fileName;
    ResourceLoader* loader;
    std::unordered_map<std::string, GameObject*> ids;
    std::string assetProblem;  // why the last referenced asset did not load
    std::vector<std::string> lines;
};

}  // namespace engine
