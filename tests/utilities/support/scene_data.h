// Test support: applies scene-data JSON to components and records through the registry, the
// way the scene loader does, with references resolved from a small name table.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/core/field_codec.h"
#include "platform/core/registry.h"

namespace testsupport {

class SceneData : public engine::LoadContext {
  public:
    std::map<std::string, engine::Object*, std::less<>> refs;
    std::vector<std::string> errors;

    engine::Object* ResolveRef(std::string_view ref) override {
        auto it = refs.find(ref);
        return it == refs.end() ? nullptr : it->second;
    }
    std::shared_ptr<engine::Asset> LoadAsset(std::string_view, std::type_index) override { return nullptr; }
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

}  // namespace testsupport
