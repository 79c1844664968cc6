// ObjectFile: builds the objects of a scene or template file outside any scene, so no hook
// runs. The format, shared by scenes and templates:
//   {"objects": [{"id": "door", "name": "Door", "active": true, "parent": "front", "layer": 0,
//                 "transform": {"position": [x,y,z], "euler": [x,y,z] | "rotation": ..., "scale": [x,y,z]},
//                 "components": [{"type": "CustomizableObject", "fields": {...}}]}]}
// Every object and component is created first, then fields are read, so references may point
// forwards ("door/GroupGlobalSkinner"). Children keep file order. Bad data is reported as
// "<file>: <JSON location>: <problem>" and skipped: a field, a component, or an object without
// a usable id; a bad parent (dangling, itself, or closing a cycle) leaves the object at the root.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/field_codec.h"
#include "platform/core/game_object.h"

namespace engine {

class ResourceLoader;

struct ObjectTree {
    bool parsed = false;                             // the file has an "objects" list
    std::vector<std::unique_ptr<GameObject>> roots;  // in file order
    std::vector<size_t> rootIndices;                 // each root's position in "objects"
    std::vector<std::string> errors;                 // the lines of this file
};

class ObjectFile {
  public:
    // loader loads referenced assets and receives the error lines; may be null.
    static ObjectTree Build(const Json& doc, std::string_view file, ResourceLoader* loader);
};

}  // namespace engine
