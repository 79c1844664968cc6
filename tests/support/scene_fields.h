// Test support: applies scene-data JSON to a component or a record through the registry, the
// way the scene loader reads a component's "fields". References are named from a small table;
// assets come from a path table, or through a resource loader when one is given.
#pragma once
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/field_codec.h"
#include "platform/core/registry.h"
#include "platform/data/resource_loader.h"

namespace testsupport {

class SceneFields : public engine::LoadContext {
  public:
    std::map<std::string, engine::Object*, std::less<>> refs;
    std::map<std::string, std::shared_ptr<engine::Asset>, std::less<>> assets;
    engine::ResourceLoader* loader = nullptr;
    std::vector<std::string> errors;

    engine::Object* ResolveRef(std::string_view ref) override {
        auto it = refs.find(ref);
        return it == refs.end() ? nullptr : it->second;
    }
    std::shared_ptr<engine::Asset> LoadAsset(std::string_view path, std::type_index kind) override {
        if (auto it = assets.find(path); it != assets.end()) return it->second;
        if (!loader) return nullptr;
        std::string problem;
        auto asset = loader->LoadReferenced(path, kind, problem);
        if (!asset) errors.push_back(problem);
        return asset;
    }
    void Error(std::string_view problem) override {
        errors.push_back(Location() + ": " + std::string(problem));
    }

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

// Runs fixed-step frames until done() holds. Asynchronous loads finish on the loader's worker
// thread in real time, so each frame also yields a moment to it. False when it never held.
template <class Done>
bool RunFramesUntil(engine::Engine& e, Done done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        e.RunFrame();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
}

}  // namespace testsupport
