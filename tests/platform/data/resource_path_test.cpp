// ResourcePath::Join, the one way a resource name from scene or saved data becomes a file path:
// every spelling that could step elsewhere is refused by its text alone, although the file it
// would reach after cleaning up is there to be found.
#include "platform/data/resource_path.h"

#include <gtest/gtest.h>

#include "data_test_types.h"
#include "platform/core/log.h"
#include "platform/data/prefab.h"
#include "platform/data/resource_loader.h"

using namespace engine;
using namespace data_test;
namespace fs = std::filesystem;

TEST(ResourcePathJoin, NamesThatCouldStepElsewhereAreRefusedBeforeTheFileSystem) {
    ScratchRoot outside;
    outside.Write("secret.json", "{}");
    ScratchRoot scratch;
    scratch.Write("Houses/House_0.json", "{}");
    fs::create_symlink(outside.path() / "secret.json", scratch.path() / "Houses/Link.json");
    const fs::path root = fs::canonical(scratch.path());
    struct Case {
        std::string name;
        std::string why;
    };
    const std::string outsideRoot = "it leads outside the resource root";
    const std::vector<Case> cases = {
        {"", "it is empty"},
        {"..", "it contains \"..\""},
        {"Houses/../Houses/House_0", "it contains \"..\""},
        {"../" + scratch.path().filename().string() + "/Houses/House_0", "it contains \"..\""},
        {root.string() + "/Houses/House_0", "it is absolute"},
        {"/Houses/House_0", "it is absolute"},
        {std::string("Houses/House_0\0../x", 19), "it contains a NUL character"},
        {"Houses\\House_0", "it contains a backslash"},
        {"Houses//House_0", "it has an empty or \".\" segment"},
        {"Houses/House_0/", "it has an empty or \".\" segment"},
        {"./Houses/House_0", "it has an empty or \".\" segment"},
        {"Houses/./House_0", "it has an empty or \".\" segment"},
        {"Houses/Link", outsideRoot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ResourcePath::Quote(c.name));
        std::string why;
        EXPECT_TRUE(ResourcePath::Join(root, c.name, ".json", &why).empty());
        EXPECT_EQ(why, c.why);
    }
    std::string why;
    EXPECT_EQ(ResourcePath::Join(root, "Houses/House_0", ".json", &why), root / "Houses/House_0.json");
    EXPECT_EQ(why, "");
    // A file that is not there is still a place inside the root; the caller finds it missing.
    EXPECT_EQ(ResourcePath::Join(root, "Houses/House_9", ".json", &why), root / "Houses/House_9.json");
}

// Links below the root are followed and the place they lead to is what counts; a path with no
// link in it is the file itself.
TEST(ResourcePathJoin, LinksBelowTheRootAreResolvedAndMayNotLeaveIt) {
    ScratchRoot outside;
    outside.Write("Secrets/secret.json", "{}");
    ScratchRoot scratch;
    scratch.Write("Houses/House_0.json", "{}");
    scratch.Write("Houses/Deep/Down.json", "{}");
    const fs::path root = fs::canonical(scratch.path());
    fs::create_directory_symlink(root / "Houses", root / "Alias");
    fs::create_directory_symlink(outside.path() / "Secrets", root / "Away");
    fs::create_symlink(root / "Houses/House_0.json", root / "Houses/Same.json");
    fs::create_directory_symlink(root / "Away", root / "Houses/Twice");
    fs::create_symlink(root / "Houses/Gone.json", root / "Houses/Dangling.json");
    const std::string outsideRoot = "it leads outside the resource root";
    struct Case {
        std::string name;
        fs::path joined;  // empty: refused with outsideRoot
    };
    const std::vector<Case> cases = {
        {"Houses/House_0", root / "Houses/House_0.json"},
        {"Houses/Deep/Down", root / "Houses/Deep/Down.json"},
        {"Houses/Missing/Below", root / "Houses/Missing/Below.json"},
        {"Houses/House_0.json/Below", root / "Houses/House_0.json/Below.json"},  // a file is no folder
        {"Alias/House_0", root / "Houses/House_0.json"},
        {"Alias/Deep/Down", root / "Houses/Deep/Down.json"},
        {"Houses/Same", root / "Houses/House_0.json"},
        // Leads nowhere, so it stays the link itself: the loader's open does not follow it.
        {"Houses/Dangling", root / "Houses/Dangling.json"},
        {"Away/secret", {}},
        {"Houses/Twice/secret", {}},
        {"Away/none", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_EQ(ResourcePath::Join(root, c.name, ".json", &why), c.joined);
        EXPECT_EQ(why, c.joined.empty() ? outsideRoot : "");
    }
}

// The loader joins names only through Join, so nothing it is asked for by a refused name is
// found, whichever call asks.
TEST(ResourcePathJoin, EveryLoaderEntryRefusesWhatJoinRefuses) {
    ScratchRoot scratch;
    scratch.Write("Houses/House_0.json", R"({"objects": [{"id": "h", "name": "House_0"}]})");
    ResourceLoader loader(scratch.path());
    LogCapture quiet;
    for (std::string name :
         {"Houses//House_0", "/Houses/House_0", "Houses/House_0/", "Houses/x/../House_0"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(loader.Exists(name, typeid(Prefab)));
        EXPECT_EQ(loader.Load<Prefab>(name), nullptr);
        Json doc;
        EXPECT_FALSE(loader.ReadJson(name, doc));
        auto request = loader.LoadAsync<Prefab>(name);
        EXPECT_TRUE(request->isDone());
    }
    EXPECT_TRUE(loader.Exists("Houses/House_0", typeid(Prefab)));
    EXPECT_NE(loader.Load<Prefab>("Houses/House_0"), nullptr);
}
