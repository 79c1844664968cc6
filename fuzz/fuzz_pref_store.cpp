// Opening a store file: the bytes become <data dir>/prefs.sqlite3, opened and read through the
// store as the game does at start-up, then a change is committed and the file opened again. A
// damaged file is moved aside, never lost; a value committed to a usable store reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "fuzz/fuzz_support.h"
#include "platform/services/pref_store.h"

namespace {

constexpr const char* kProbeKey = "FUZZ_PROBE";

void ReadEverything(const engine::PrefStore& store) {
    for (const auto& entry : store.List()) {
        switch (entry.kind) {
            case engine::PrefStore::Kind::Int:
                store.GetInt(entry.key, -1);
                break;
            case engine::PrefStore::Kind::Float:
                store.GetFloat(entry.key, -1.f);
                break;
            case engine::PrefStore::Kind::Text:
                store.GetString(entry.key, "none");
                break;
        }
        store.GetInt(entry.key);  // and as the game reads a key of the wrong kind
        if (!store.HasKey(entry.key) || !store.Find(entry.key)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path dir = fuzz::ScratchDir() / "data";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    fuzz::WriteFile(dir / "prefs.sqlite3", data, size);

    bool saved = false;
    {
        auto store = engine::PrefStore::OpenFile(dir);
        ReadEverything(*store);
        store->SetInt(kProbeKey, 7);
        store->SetString("SPOT_0HOUSE", "1,House_0,0,-1");
        saved = store->IsPersistent() && store->Commit();
    }
    // Nothing in the dir is ever deleted: the file is there, or moved aside beside it.
    bool anyFile = false;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.sqlite3", 0) == 0) anyFile = true;
    if (!anyFile) std::abort();
    if (saved) {
        auto again = engine::PrefStore::OpenFile(dir);
        ReadEverything(*again);
        if (again->GetInt(kProbeKey, 0) != 7) std::abort();
    }
    return 0;
}
