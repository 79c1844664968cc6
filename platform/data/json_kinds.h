// The JSON-based kinds the data layer owns: templates (Prefab) and every registered data asset
// type. Each decodes to a JsonDocument on the worker thread and is built on the main thread,
// where references to other assets load and errors are written. A file of one kind asked for
// as another yields none with an error line ("Houses/House_3: is a template, not a Material").
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/core/field_codec.h"
#include "platform/data/file_kind.h"

namespace engine {

class JsonKinds {
  public:
    static std::optional<FileKind> Find(std::type_index kind);
    static FileKind::Decoder Decoder();
    // What a parsed file holds: "template", a data asset type name, or empty when neither.
    static std::string Classify(const Json& doc);
};

}  // namespace engine
