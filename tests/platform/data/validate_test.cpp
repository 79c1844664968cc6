// Validation of a whole resource tree: one line per problem, exit code 1 on any.
#include "platform/data/validate.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <sstream>

#include "data_test_types.h"
#include "platform/core/log.h"

using namespace engine;
using namespace data_test;

namespace {
// Sorts the report so that a comparison does not depend on the order in which the tree is walked;
// expected lists must therefore be written in sorted order. Repeated lines are kept, so a problem
// reported twice fails the match.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

TEST(Validate, ASoundTreeHasNoProblemAndSaysWhatWasRead) {
    LogCapture quiet;
    std::ostringstream out;
    ValidateSummary checked;
    EXPECT_EQ(ValidateResources(FixtureRoot(), out, {}, &checked), 0);
    // The stream carries problems alone, so a sound tree leaves it empty; what was read comes back
    // through the summary.
    EXPECT_EQ(out.str(), "");
    EXPECT_GT(checked.scenes + checked.templates, 0);
    EXPECT_GT(checked.dataAssets, 0);

    ScratchRoot root;
    root.Write("Scenes/S.json", R"({"objects": [{"id": "a"}]})");
    root.Write("Houses/H.json", R"({"objects": [{"id": "h"}]})");
    // Reuses the id "h" from H.json without a complaint: an id need not be unique across files.
    root.Write("Houses/H2.json", R"({"objects": [{"id": "h"}]})");
    root.Write("Materials/M.json", R"({"type": "TestMaterial", "fields": {"Gloss": 0.5}})");
    root.Write("Blobs/A.txt", "a");
    root.Write("Blobs/B.txt", "b");
    // The summary still holds the nonzero fixture counts here, so the exact text below also proves
    // that a run replaces the counts instead of adding to them.
    EXPECT_EQ(ValidateResources(root.path(), out, {}, &checked), 0) << out.str();
    EXPECT_EQ(checked.Text(), "1 scene, 2 templates, 1 data asset and 2 other files (.txt 2)");
}

TEST(Validate, EachProblemIsOneLine) {
    ScratchRoot root;
    root.Write("Scenes/S.json", R"({"objects": [{"id": "a", "components": [{"type": "Nope"}]}]})");
    // Two faults in one object, each with its own line and component index, so checking goes on
    // after the first bad field.
    root.Write("Houses/H.json", R"({"objects": [{"id": "h", "components": [
        {"type": "TestDoor", "fields": {"material": {"asset": "Materials/Missing"}}},
        {"type": "TestKnob", "fields": {"tint": "red"}}]}]})");
    // Refers to an asset that exists but does not parse. The reference gets a line without "not
    // found", and the syntax error is reported once, under the broken file's own name.
    root.Write("Houses/Twice.json", R"({"objects": [{"id": "a", "components": [
        {"type": "TestDoor", "fields": {"material": {"asset": "Materials/Broken"}}}]}]})");
    root.Write("Materials/Broken.json", "{\"type\": \"TestMaterial\",\n \"fields\": {");
    root.Write("Materials/Unknown.json", R"({"type": "Nope"})");
    root.Write("Misc/X.json", R"({"hello": 1})");
    root.Write("Blobs/Empty.txt", "");
    root.Write("Blobs/Fine.txt", "fine");
    // Adds no line to the expected report, unlike the unrecognised JSON in Misc.
    root.Write("README.md", "not a resource");
    LogCapture quiet;
    std::ostringstream out;
    EXPECT_EQ(ValidateResources(root.path(), out), 1);
    std::vector<std::string> expected = {
        "Blobs/Empty.txt: an empty blob",
        "Houses/H.json: /objects/0/components/0/fields/material: no asset of the field's kind at "
        "\"Materials/Missing\" "
        "(not found, tried .json)",
        "Houses/H.json: /objects/0/components/1/fields/tint: bad color \"red\"",
        "Houses/Twice.json: /objects/0/components/0/fields/material: no asset of the field's kind at "
        "\"Materials/Broken\"",
        "Materials/Broken.json: malformed JSON at line 2, column 13: syntax error while parsing object key - "
        "unexpected "
        "end of input; expected string literal",
        "Materials/Unknown.json: /type: unknown data asset type \"Nope\"",
        "Misc/X.json: not a scene, template or data asset",
        "Scenes/S.json: /objects/0/components/0/type: unknown component type \"Nope\"",
    };
    EXPECT_EQ(Lines(out.str()), expected);

    std::ostringstream missing;
    // A root that does not exist also gives 1, with a message rather than an empty report that
    // would look sound.
    EXPECT_EQ(ValidateResources(root.path() / "nowhere", missing), 1);
    EXPECT_NE(missing.str().find("is not a folder"), std::string::npos);
}

// What cannot be read safely is reported without being opened: validation of such a tree does
// not block on a FIFO, follow a link out of the root nor read a file past the JSON size cap.
TEST(Validate, LinksOutOfTheRootFifosAndOversizedFilesAreReportedUnread) {
    ScratchRoot outside;
    // A valid asset, so the line expected for the link can come only from where it leads, not from
    // its content.
    outside.Write("Secret.json", R"({"type": "TestMaterial", "fields": {"Gloss": 1}})");
    ScratchRoot root;
    root.Write("Materials/Fine.json", R"({"type": "TestMaterial", "fields": {"Gloss": 0.5}})");
    std::filesystem::create_symlink(outside.path() / "Secret.json", root.path() / "Materials/Link.json");
    std::filesystem::create_directories(root.path() / "Houses");
    // Nobody writes to this FIFO, so opening it for reading in the usual way would hang the test
    // instead of failing it.
    ASSERT_EQ(mkfifo((root.path() / "Houses/House_0.json").c_str(), 0600), 0);
    root.Write("Materials/Huge.json", "");
    // 17 << 20 is 17825792 bytes, one MiB above the cap of 16 << 20 = 16777216.
    std::filesystem::resize_file(root.path() / "Materials/Huge.json", 17u << 20);  // sparse
    LogCapture quiet;
    std::ostringstream out;
    // The third argument lists scenes that must exist, as resource names without extension; the
    // report adds ".json".
    EXPECT_EQ(ValidateResources(root.path(), out, {"Scenes/Main"}), 1);
    std::vector<std::string> expected = {
        "Houses/House_0.json: not a regular file (a FIFO)",
        "Materials/Huge.json: 17825792 bytes, more than the 16777216 a JSON file may hold",
        "Materials/Link.json: a symlink that leads outside the resource root; it is not read",
        "Scenes/Main.json: missing: the game starts from this scene",
    };
    EXPECT_EQ(Lines(out.str()), expected);
}
