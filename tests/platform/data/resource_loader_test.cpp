// The resource loader: path confinement, extension search, the cache, asynchronous loads that
// decode on the worker and hand over on the main thread while frames keep running, listing.
#include "platform/data/resource_loader.h"

#include <gtest/gtest.h>

#include <chrono>

#include "data_test_types.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/data/prefab.h"

using namespace engine;
using namespace data_test;
namespace fs = std::filesystem;

namespace {
const char* kMaterial = R"({"type": "TestMaterial", "fields": {"Gloss": 0.5}})";

class Waiter : public Component {
  public:
    std::shared_ptr<TestMaterial> got;
    uint64_t resumedFrame = 0;
    FrameRoutine C_Wait(std::shared_ptr<ResourceRequest> request) {
        co_await *request;
        got = request->As<TestMaterial>();
        resumedFrame = Time::frameCount();
    }
};

// Opens the blob gate again whatever happens in the test.
struct GateGuard {
    GateGuard() { TestBlob::Gate = false; }
    ~GateGuard() { TestBlob::Gate = true; }
};

// Lets the held blob decode: at once, then waits long enough that the worker is most likely done
// before the next frame; or, `later`, 30 ms from now on a thread of its own (join it), so the
// worker is still decoding when the next frame starts.
std::thread OpenGate(bool later) {
    if (later)
        return std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            TestBlob::Gate = true;
        });
    TestBlob::Gate = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    return {};
}

void RunUntil(Engine& e, const std::function<bool()>& done) {
    for (int i = 0; i < 5000 && !done(); ++i) {
        e.RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
}  // namespace

TEST(ResourceLoader, PathsLeavingTheRootAreRefused) {
    ScratchRoot outside;
    outside.Write("secret.json", kMaterial);
    outside.Write("Dir/x.json", kMaterial);
    ScratchRoot scratch;
    scratch.Write("Houses/in.json", kMaterial);
    fs::create_symlink(outside.path() / "secret.json", scratch.path() / "Link.json");
    fs::create_directory_symlink(outside.path() / "Dir", scratch.path() / "Out");
    fs::create_symlink(scratch.path() / "Houses/in.json", scratch.path() / "Inner.json");
    fs::create_directories(scratch.path() / "Houses/deeper");
    Engine e;
    ResourceLoader loader(scratch.path());

    struct Case {
        std::string path;
        std::string line;
    };
    const std::string outsideRoot = "it leads outside the resource root";
    const std::vector<Case> cases = {
        {"../x", "it contains \"..\""},
        {"/etc/passwd", "it is absolute"},
        {"Houses/../../x", "it contains \"..\""},
        {"Houses/deeper/../in", "it contains \"..\""},
        {"Houses/in..", "it contains \"..\""},
        {"Houses\\in", "it contains a backslash"},
        {std::string("Houses/in\0.json", 15), "it contains a NUL character"},
        {"", "it is empty"},
        {"Houses//in", "it has an empty or \".\" segment"},
        {"./Houses/in", "it has an empty or \".\" segment"},
        {"Link", outsideRoot},
        {"Out/x", outsideRoot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line + " " + c.path);
        LogCapture cap;
        std::string quoted = "\"" + c.path + "\"";
        if (c.path.find('\0') != std::string::npos) quoted = "\"Houses/in\\x00.json\"";
        std::string line = "Refused resource path " + quoted + ": " + c.line;
        EXPECT_EQ(loader.Load<TestMaterial>(c.path), nullptr);
        EXPECT_TRUE(cap.Contains(line)) << (cap.Lines().empty() ? "no line" : cap.Lines()[0].text);
        cap.Clear();
        auto request = loader.LoadAsync<TestMaterial>(c.path);
        while (!request->isDone() && loader.PendingCount() > 0) loader.Poll();
        EXPECT_TRUE(request->isDone());
        EXPECT_EQ(request->asset(), nullptr);
        EXPECT_TRUE(cap.Contains(line));
    }
    // A link that stays inside the root is an ordinary resource.
    auto inner = loader.Load<TestMaterial>("Inner");
    ASSERT_TRUE(inner);
    EXPECT_FLOAT_EQ(inner->Gloss, 0.5f);
}

TEST(ResourceLoader, ExtensionsAreTriedInOrderAndAssetsCachedByPathAndKind) {
    ResourceLoader loader(FixtureRoot());
    LogCapture cap;
    auto both = loader.Load<TestBlob>("Blobs/Both");
    ASSERT_TRUE(both);
    EXPECT_EQ(both->text, "binary first");  // .blob is listed before .txt
    auto note = loader.Load<TestBlob>("Blobs/Note");
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text, "hello blob");
    EXPECT_EQ(note->name, "Note");
    EXPECT_EQ(note->path, "Blobs/Note");
    EXPECT_EQ(loader.Load<TestBlob>("Blobs/Note"), note);
    loader.ClearCache();
    EXPECT_NE(loader.Load<TestBlob>("Blobs/Note"), note);
    EXPECT_TRUE(cap.Lines().empty());

    EXPECT_EQ(loader.Load<TestMaterial>("Blobs/Note"), nullptr);
    EXPECT_TRUE(cap.Contains("No TestMaterial found at \"Blobs/Note\" (tried .json)"));
    EXPECT_EQ(loader.Load("Blobs/Note", typeid(int)), nullptr);
    EXPECT_TRUE(cap.Contains("No file kind is registered for int (loading \"Blobs/Note\")"));

    ScratchRoot scratch;
    scratch.Write("Blobs/Empty.txt", "");
    ResourceLoader other(scratch.path());
    EXPECT_EQ(other.Load<TestBlob>("Blobs/Empty"), nullptr);
    EXPECT_TRUE(cap.Contains("Blobs/Empty.txt: an empty blob"));
}

TEST(ResourceLoader, AsyncLoadsDecodeOnTheWorkerAndHandOverOnTheMainThread) {
    GateGuard gate;
    Engine e;
    ResourceLoader loader(FixtureRoot());
    loader.AttachTo(e);
    const std::thread::id mainThread = std::this_thread::get_id();
    auto blob = loader.LoadAsync<TestBlob>("Blobs/Note");
    auto probe = loader.LoadAsync<TestMaterial>("Materials/Probe");
    auto house = loader.LoadAsync<Prefab>("Houses/House_1");
    EXPECT_EQ(loader.LoadAsync<TestBlob>("Blobs/Note"), blob);  // one read for both askers
    auto* waiter = e.scene().CreateObject("waiter")->AddComponent<Waiter>();
    waiter->StartRoutine(waiter->C_Wait(probe));

    e.RunFrames(5);  // the worker is held in the blob's decoding; frames go on regardless
    EXPECT_EQ(Time::frameCount(), 5u);
    EXPECT_FALSE(blob->isDone());
    EXPECT_FALSE(probe->isDone());
    EXPECT_EQ(loader.PendingCount(), 3u);

    TestBlob::Gate = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(blob->isDone());  // decoded or not, nothing is handed over outside a frame
    RunUntil(e, [&] { return blob->isDone() && probe->isDone() && house->isDone() && waiter->got; });

    ASSERT_TRUE(blob->As<TestBlob>());
    EXPECT_EQ(blob->As<TestBlob>()->text, "hello blob");
    EXPECT_NE(blob->As<TestBlob>()->decodedOn, mainThread);
    ASSERT_TRUE(probe->As<TestMaterial>());
    EXPECT_EQ(probe->As<TestMaterial>()->Probe.readOn, mainThread);  // fields are read at the hand-over
    EXPECT_EQ(waiter->got, probe->As<TestMaterial>());
    EXPECT_GT(waiter->resumedFrame, 5u);
    ASSERT_TRUE(house->As<Prefab>());
    EXPECT_EQ(house->As<Prefab>()->root->Children().size(), 1u);
    EXPECT_EQ(loader.PendingCount(), 0u);

    // Now cached: the same instance, synchronously or as a request that is done at once.
    EXPECT_EQ(loader.Load<TestMaterial>("Materials/Probe"), probe->As<TestMaterial>());
    auto again = loader.LoadAsync<TestMaterial>("Materials/Probe");
    EXPECT_TRUE(again->isDone());
    EXPECT_EQ(again->asset(), probe->asset());
}

// The files a template refers to, and the files those refer to, are read and decoded on the
// worker with the template, and handed over with it into the cache; a synchronous load of the
// same files decodes them on the main thread.
TEST(ResourceLoader, AnAsyncLoadDecodesTheFilesItRefersToOnTheWorker) {
    ScratchRoot root;
    root.Write("Houses/Noted.json",
               R"({ "objects": [ { "id": "house", "components": [ { "type": "TestDoor", "fields": {
                    "material": "Materials/Noted" } } ] } ] })");
    root.Write("Materials/Noted.json",
               R"({"type": "TestMaterial", "fields": {"Note": "Blobs/Hi", "Fallback": "Materials/Plain"}})");
    root.Write("Materials/Plain.json", R"({"type": "TestMaterial", "fields": {"Note": "Blobs/Low"}})");
    root.Write("Blobs/Hi.blob", "hi");
    root.Write("Blobs/Low.txt", "low");
    const std::thread::id mainThread = std::this_thread::get_id();
    for (bool async : {true, false}) {
        Engine e;
        ResourceLoader loader(root.path());
        loader.AttachTo(e);
        std::shared_ptr<Prefab> house;
        if (async) {
            auto request = loader.LoadAsync<Prefab>("Houses/Noted");
            RunUntil(e, [&] { return request->isDone(); });
            house = request->As<Prefab>();
        } else {
            house = loader.Load<Prefab>("Houses/Noted");
        }
        ASSERT_TRUE(house) << async;
        EXPECT_TRUE(loader.Errors().empty()) << async;
        auto* door = house->root->GetComponent<TestDoor>();
        ASSERT_TRUE(door && door->material && door->material->Note && door->material->Fallback) << async;
        const std::shared_ptr<TestBlob>& low = door->material->Fallback->Note;
        ASSERT_TRUE(low) << async;
        EXPECT_EQ(door->material->Note->text, "hi");
        EXPECT_EQ(low->text, "low");
        for (const TestBlob* blob : {door->material->Note.get(), low.get()})
            EXPECT_EQ(blob->decodedOn != mainThread, async) << blob->text;
        EXPECT_EQ(loader.Load<TestBlob>("Blobs/Hi"), door->material->Note);
        EXPECT_EQ(loader.Load<TestMaterial>("Materials/Plain"), door->material->Fallback);
    }
}

TEST(ResourceLoader, OnTheNextFrameHandOverALoadCompletesOnTheFrameAfterItsRequest) {
    // Whether the worker is done long before the next frame or still decoding when it starts,
    // the load completes in that frame, and so does the routine waiting for it.
    for (bool workerIsSlow : {false, true}) {
        SCOPED_TRACE(workerIsSlow ? "slow worker" : "fast worker");
        GateGuard gate;
        Engine e;
        ResourceLoader loader(FixtureRoot());
        loader.SetHandOver(ResourceLoader::HandOver::NextFrame);
        loader.AttachTo(e);
        e.RunFrames(2);
        auto probe = loader.LoadAsync<TestMaterial>("Materials/Probe");
        auto blob = loader.LoadAsync<TestBlob>("Blobs/Note");  // queued behind the probe
        auto missing = loader.LoadAsync<TestMaterial>("Materials/None");
        auto* waiter = e.scene().CreateObject("waiter")->AddComponent<Waiter>();
        waiter->StartRoutine(waiter->C_Wait(probe));
        std::thread opener = OpenGate(workerIsSlow);
        if (!workerIsSlow) {
            loader.Poll();  // still the frame of the request: nothing is handed over
            EXPECT_FALSE(probe->isDone());
            EXPECT_FALSE(blob->isDone());
        }
        LogCapture quiet;  // the missing material's error line
        e.RunFrame();
        if (opener.joinable()) opener.join();
        EXPECT_EQ(Time::frameCount(), 3u);
        EXPECT_TRUE(probe->isDone());
        EXPECT_TRUE(blob->isDone());
        ASSERT_TRUE(missing->isDone());
        EXPECT_EQ(missing->asset(), nullptr);
        ASSERT_TRUE(blob->As<TestBlob>());
        EXPECT_EQ(blob->As<TestBlob>()->text, "hello blob");
        ASSERT_TRUE(waiter->got);
        EXPECT_EQ(waiter->resumedFrame, 3u);
        EXPECT_EQ(loader.PendingCount(), 0u);
    }
}

// A recording keeps the frame and ticket of every hand-over; a replay's script hands over in
// exactly those frames: not earlier when the worker is done long before, waiting when it is not,
// and never for a ticket the worker was not given.
TEST(ResourceLoader, HandOversAreToldAndCanBeScriptedFrameByFrame) {
    std::vector<std::pair<uint64_t, uint64_t>> told;
    {
        Engine e;
        ResourceLoader loader(FixtureRoot());
        loader.AttachTo(e);
        loader.SetHandOverListener([&](uint64_t ticket) { told.emplace_back(Time::frameCount(), ticket); });
        auto probe = loader.LoadAsync<TestMaterial>("Materials/Probe");
        auto house = loader.LoadAsync<Prefab>("Houses/House_1");
        RunUntil(e, [&] { return probe->isDone() && house->isDone(); });
        ASSERT_TRUE(probe->isDone() && house->isDone());
    }
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back().second, 2u) << "the last hand-over covers both tickets";

    for (bool workerIsSlow : {false, true}) {
        SCOPED_TRACE(workerIsSlow ? "slow worker" : "fast worker");
        GateGuard gate;
        Engine e;
        ResourceLoader loader(FixtureRoot());
        loader.AttachTo(e);
        // Ticket 1 in frame 4, ticket 2 in frame 6; 99 was never asked for.
        loader.SetHandOverScript([] {
            switch (Time::frameCount()) {
                case 4:
                    return uint64_t{1};
                case 6:
                    return uint64_t{2};
                case 7:
                    return uint64_t{99};
                default:
                    return uint64_t{0};
            }
        });
        auto probe = loader.LoadAsync<TestMaterial>("Materials/Probe");
        auto blob = loader.LoadAsync<TestBlob>("Blobs/Note");
        std::thread opener = OpenGate(workerIsSlow);
        e.RunFrames(3);
        EXPECT_FALSE(probe->isDone()) << "read, but not its frame yet";
        e.RunFrame();
        EXPECT_TRUE(probe->isDone());
        EXPECT_FALSE(blob->isDone());
        e.RunFrame();
        EXPECT_FALSE(blob->isDone());
        e.RunFrame();  // frame 6 waits for the blob's decoding if need be
        if (opener.joinable()) opener.join();
        EXPECT_TRUE(blob->isDone());
        e.RunFrame();  // asks for a ticket beyond the last: returns at once
        EXPECT_EQ(Time::frameCount(), 7u);
    }
}

TEST(ResourceLoader, ASynchronousLoadDuringAnAsyncOneKeepsOneInstance) {
    GateGuard gate;
    Engine e;
    ResourceLoader loader(FixtureRoot());
    loader.AttachTo(e);
    auto request = loader.LoadAsync<TestBlob>("Blobs/Both");
    TestBlob::Gate = true;  // the synchronous load decodes on this thread meanwhile
    auto direct = loader.Load<TestBlob>("Blobs/Both");
    RunUntil(e, [&] { return request->isDone(); });
    ASSERT_TRUE(direct);
    EXPECT_EQ(request->asset(), direct);
}

TEST(ResourceLoader, PendingRequestsEndWhenTheLoaderGoes) {
    GateGuard gate;
    Engine e;
    std::shared_ptr<ResourceRequest> request;
    {
        ResourceLoader loader(FixtureRoot());
        loader.AttachTo(e);
        request = loader.LoadAsync<TestBlob>("Blobs/Note");
        TestBlob::Gate = true;
    }
    EXPECT_TRUE(request->isDone());  // a routine waiting on it does not hang
    EXPECT_EQ(request->asset(), nullptr);
    e.RunFrames(2);  // the engine's hook outlives the loader harmlessly
}

TEST(ResourceLoader, ListsResourcesByKindAndTracksTheCurrentLoader) {
    ResourceLoader loader(FixtureRoot());
    EXPECT_EQ(loader.List(typeid(Prefab)), (std::vector<std::string>{"Houses/House_1"}));
    EXPECT_EQ(loader.List(typeid(TestMaterial)),
              (std::vector<std::string>{"Materials/Brick", "Materials/Probe", "Materials/Stone"}));
    EXPECT_EQ(loader.List(typeid(TestBlob)), (std::vector<std::string>{"Blobs/Both", "Blobs/Note"}));
    EXPECT_EQ(loader.ListScenes(), (std::vector<std::string>{"Scenes/Hooks", "Scenes/Main"}));

    EXPECT_EQ(ResourceLoader::Current(), &loader);
    {
        ResourceLoader inner(FixtureRoot());
        EXPECT_EQ(ResourceLoader::Current(), &inner);
        ResourceLoader::SetCurrent(&loader);
        EXPECT_EQ(ResourceLoader::Current(), &loader);
        ResourceLoader::SetCurrent(&inner);
    }
    EXPECT_EQ(ResourceLoader::Current(), &loader);  // never left pointing at a gone loader
}
