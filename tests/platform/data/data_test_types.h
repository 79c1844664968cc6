// Small component and asset types the data tests load from files, and a scratch resource root.
#pragma once
#include <atomic>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_codec.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"

namespace data_test {
// A field whose reading records the thread it ran on (asset fields are read at the hand-over).
struct ThreadProbe {
    std::thread::id readOn;
};
}  // namespace data_test

template <>
struct engine::FieldCodec<data_test::ThreadProbe> {
    using ThreadProbe = data_test::ThreadProbe;
    static bool Read(const Json&, ThreadProbe& out, LoadContext&) {
        out.readOn = std::this_thread::get_id();
        return true;
    }
    static void Remap(ThreadProbe&, const IdRemap&) {}
};

namespace data_test {

struct TestBlob;

struct TestMaterial : engine::Asset {
    engine::Vec4 Tint{1, 1, 1, 1};
    float Gloss = 0;
    std::shared_ptr<TestMaterial> Fallback;
    std::shared_ptr<TestBlob> Note;
    ThreadProbe Probe;
    static void Reflect(engine::RecordBuilder<TestMaterial>& r);
};

class TestKnob;

class TestDoor : public engine::Component {
  public:
    float speed = 0;
    int count = 0;
    std::string label;
    engine::Vec3 offset{0, 0, 0};
    engine::Ref<engine::GameObject> target;
    engine::Ref<TestKnob> knob;
    std::vector<engine::Ref<TestKnob>> knobs;
    std::shared_ptr<TestMaterial> material;
    static void Reflect(engine::TypeBuilder<TestDoor>& t);
};

class TestKnob : public engine::Component {
  public:
    engine::Ref<TestDoor> door;
    engine::Vec4 tint{1, 1, 1, 1};
    static void Reflect(engine::TypeBuilder<TestKnob>& t);
};

// Writes "Awake <object>", "OnEnable <object>", "Start <object>" to Events, and at Awake how
// many roots its scene has.
class HookLog : public engine::Component {
  public:
    static inline std::vector<std::string> Events;
    static inline std::vector<size_t> RootsAtAwake;
    void Awake() override {
        Events.push_back("Awake " + gameObject().name());
        if (gameObject().scene()) RootsAtAwake.push_back(gameObject().scene()->Roots().size());
    }
    void OnEnable() override { Events.push_back("OnEnable " + gameObject().name()); }
    void Start() override { Events.push_back("Start " + gameObject().name()); }
};

// A non-JSON kind: the file's text. Its decoding records the thread and can be held back.
struct TestBlob : engine::Asset {
    std::string text;
    std::thread::id decodedOn;
    static inline std::atomic<bool> Gate{true};  // decoding waits while false (at most 10 s)
    static void RegisterKind();                  // extensions .blob, then .txt
};

inline std::filesystem::path FixtureRoot() {
    return std::filesystem::path(TINTTOWN_FIXTURES_DIR) / "data/resources";
}

// A fresh resource root in the temp folder, removed with the object.
class ScratchRoot {
  public:
    ScratchRoot();
    ~ScratchRoot();
    const std::filesystem::path& path() const { return dir; }
    void Write(const std::string& relative, const std::string& content) const;

  private:
    std::filesystem::path dir;
};

}  // namespace data_test
