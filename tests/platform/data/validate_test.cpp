// Validation of a whole resource tree: one line per problem, exit code 1 on any.
#include "platform/data/validate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "data_test_types.h"
#include "platform/core/log.h"

using namespace engine;
using namespace data_test;

namespace {
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

TEST(Validate, ASoundTreeHasNoProblem) {
    LogCapture quiet;
    std::ostringstream out;
    EXPECT_EQ(ValidateResources(FixtureRoot(), out), 0);
    EXPECT_EQ(out.str(), "");
}

TEST(Validate, EachProblemIsOneLine) {
    ScratchRoot root;
    root.Write("Scenes/S.json", R"({"objects": [{"id": "a", "components": [{"type": "Nope"}]}]})");
    root.Write("Houses/H.json", R"({"objects": [{"id": "h", "components": [
        {"type": "TestDoor", "fields": {"material": {"asset": "Materials/Missing"}}},
        {"type": "TestKnob", "fields": {"tint": "red"}}]}]})");
    root.Write("Houses/Twice.json", R"({"objects": [{"id": "a", "components": [
        {"type": "TestDoor", "fields": {"material": {"asset": "Materials/Broken"}}}]}]})");
    root.Write("Materials/Broken.json", "{\"type\": \"TestMaterial\",\n \"fields\": {");
    root.Write("Materials/Unknown.json", R"({"type": "Nope"})");
    root.Write("Misc/X.json", R"({"hello": 1})");
    root.Write("Blobs/Empty.txt", "");
    root.Write("Blobs/Fine.txt", "fine");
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
    EXPECT_EQ(ValidateResources(root.path() / "nowhere", missing), 1);
    EXPECT_NE(missing.str().find("is not a folder"), std::string::npos);
}
