// Test support: applies scene-data JSON to a component or a record through the registry, the way
// the scene loader does, with references resolved from a name table and assets from a path table.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/field_codec.h"
#include "platform/core/registry.h"

namespace casualtest {

class SceneFields : public engine::LoadContext {
  public:
    std::map<std::string, engine::Object*, std::less<>> refs;
    std::map<std::string, std::shared_ptr<engine::Asset>, std::less<>> assets;
    std::vector<std::string> errors;

    engine::Object* ResolveRef(std::string_view ref) override {
        auto it = refs.find(ref);
        return it == refs.end() ? nullptr : it->second;
    }
    std::shared_ptr<engine::Asset> LoadAsset(std::string_view path, std::type_index) override {
        auto it = assets.find(path);
        return it == assets.end() ? nullptr : it->second;
    }
    void Error(std::string_view problem) override { errors.emplace_back(problem); }

    // Reads every member of `fields` into the component's registered field of that name.
    bool Apply(engine::Component& c, const engine::Json& fields) {
        const engine::TypeInfo* type = engine::Registry::TypeOf(c);
        if (!type) {
            errors.push_back("unregistered component");
            return false;
        }
        bool ok = true;
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const engine::FieldInfo* f = type->FindField(it.key());
            if (!f) {
                errors.push_back("unknown field " + it.key());
                ok = false;
                continue;
            }
            if (!f->read(c, it.value(), *this)) ok = false;
        }
        return ok;
    }

    template <class R>
    bool Read(R& record, const engine::Json& j) {
        return engine::FieldCodec<R>::Read(j, record, *this);
    }
};

}  // namespace casualtest
