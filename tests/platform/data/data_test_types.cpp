/*
 * Gives the data tests their loadable types and the folders they load from. The Reflect functions
 * bind the keys a JSON file may use to members, so a key not listed there is reported as unknown.
 * TestBlob goes another way: its decoder turns raw bytes into an asset, and tests can hold it back
 * through the shared Gate. A ScratchRoot starts as an empty folder, is filled by Write before a
 * loader reads it, and is deleted with the object.
 */
#include "data_test_types.h"

#include <unistd.h>

#include <chrono>
#include <fstream>

#include "platform/core/registry.h"
#include "platform/data/data_asset.h"
#include "platform/data/resource_loader.h"

using namespace data_test;

void TestMaterial::Reflect(engine::RecordBuilder<TestMaterial>& r) {
    r.Field("Tint", &TestMaterial::Tint)
        .Field("Gloss", &TestMaterial::Gloss)
        .Field("Fallback", &TestMaterial::Fallback)
        .Field("Note", &TestMaterial::Note)
        .Field("Probe", &TestMaterial::Probe);
}
TINTTOWN_DATA_ASSET(data_test::TestMaterial);

void TestDoor::Reflect(engine::TypeBuilder<TestDoor>& t) {
    t.Field("speed", &TestDoor::speed)
        .Field("count", &TestDoor::count)
        .Field("label", &TestDoor::label)
        .Field("offset", &TestDoor::offset)
        .Field("target", &TestDoor::target)
        .Field("knob", &TestDoor::knob)
        .Field("knobs", &TestDoor::knobs)
        .Field("material", &TestDoor::material);
}
TINTTOWN_COMPONENT(data_test::TestDoor);

void TestKnob::Reflect(engine::TypeBuilder<TestKnob>& t) {
    t.Field("door", &TestKnob::door).Field("tint", &TestKnob::tint);
}
TINTTOWN_COMPONENT(data_test::TestKnob);
TINTTOWN_COMPONENT(data_test::HookLog);

void TestBlob::RegisterKind() {
    // The order of the extensions is the order in which they are tried and named in the not-found
    // message.
    engine::ResourceLoader::RegisterFileKind(
        typeid(TestBlob), {".blob", ".txt"},
        [](const std::vector<uint8_t>& bytes, std::string& error) -> std::shared_ptr<engine::Asset> {
            // The limit lets a test that never reopens the gate go on after ten seconds instead of
            // hanging.
            auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!Gate && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (bytes.empty()) {
                error = "an empty blob";
                return nullptr;
            }
            auto blob = std::make_shared<TestBlob>();
            blob->text.assign(bytes.begin(), bytes.end());
            blob->decodedOn = std::this_thread::get_id();
            return blob;
        });
}

namespace {
// Initialising this constant is what runs the registration; no test has to call it.
[[maybe_unused]] const bool blobKindRegistered = (TestBlob::RegisterKind(), true);
}

ScratchRoot::ScratchRoot() {
    static int counter = 0;
    // The process id keeps parallel test runs apart, the counter several roots within one run.
    dir = std::filesystem::temp_directory_path() /
          ("tinttown_data_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
}

ScratchRoot::~ScratchRoot() {
    // With an error code the removal does not throw on a file system error, which in a destructor
    // would end the program.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

void ScratchRoot::Write(const std::string& relative, const std::string& content) const {
    std::filesystem::path file = dir / relative;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the content is written out
    // before a loader opens the file.
    std::ofstream(file, std::ios::binary) << content;
}
