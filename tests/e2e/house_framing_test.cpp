// `tinttown validate` on a copy of the shipped resources with one house's framing broken: the
// line names the template file and the object, and the run exits 1. The sound copy passes.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "e2e_support.h"

using namespace e2e;

namespace {

using Json = nlohmann::ordered_json;

// Each instance owns a full copy of the shipped resources, so damage stays out of the real tree
// and does not add up from case to case. The copy goes away with dir, which must be declared
// before res because res is built from its path.
struct Shipped {
    TempDir dir;
    fs::path res = dir.path / "res";
    Shipped() { fs::copy(fs::path(TINTTOWN_RESOURCES_DIR), res, fs::copy_options::recursive); }

    // Edits the object with this id in a template.
    std::string ReadFile(const fs::path& f) const {
        std::ifstream in(f, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    // Parses the template, applies the change to each object whose id matches, and writes the
    // whole document back. Json is the ordered kind, so the keys keep their order in the file.
    void Edit(const std::string& file, const std::string& id, const std::function<void(Json&)>& change) {
        std::ifstream in(res / file);
        Json doc = Json::parse(in);
        bool found = false;
        for (Json& o : doc["objects"])
            if (o.value("id", "") == id) change(o), found = true;
        // An id that is not in the template fails here and leaves the file as it was. The
        // assertion only returns from Edit; the calling test goes on.
        ASSERT_TRUE(found) << id << " in " << file;
        std::ofstream(res / file, std::ios::trunc) << doc.dump(1);
    }
};

// One way to break a template, with the two pieces of text that validate must print about it on
// the same line.
struct Case {
    const char* what;
    std::function<void(Shipped&)> damage;
    const char* line;     // the start of the line naming file and object
    const char* problem;  // and what it says further on
};

}  // namespace

TEST(EndToEndHouseFraming, ValidateNamesTheFileAndTheObjectWhoseFramingIsBroken) {
    const Case cases[] = {
        {"a generated house's walls without their view",
         [](Shipped& s) {
             // Only this one field of the object's first component goes; the rest of the walls
             // stays as shipped.
             s.Edit("Houses/House_12.json", "walls",
                    [](Json& o) { o["components"][0]["fields"].erase("objectZCamera"); });
         },
         "Houses/House_12.json: Walls: ", "has no view to frame it"},
        {"a hand-made house's door view lowered below the lawn",
         [](Shipped& s) {
             // Only the height changes; index 1 is y, and x and z keep their shipped values.
             s.Edit("Houses/House_0.json", "door_view",
                    [](Json& o) { o["transform"]["position"][1] = -4.0; });
         },
         "Houses/House_0.json: FrontDoor: ", "its view puts the camera under the lawn on 9:16"},
        {"a view too narrow for its object",
         [](Shipped& s) {
             s.Edit("Houses/House_30.json", "windows_view", [](Json& o) {
                 o["transform"]["scale"] = {1.0, 1.0, 1.0};
             });
         },
         "Houses/House_30.json: Windows: ", "its view shows it"},
        {"a door moved into the walls, its view with it",
         [](Shipped& s) {
             s.Edit("Houses/House_10.json", "door", [](Json& o) {
                 o["transform"]["position"] = {0.0, 0.3, 0.0};
             });
         },
         "Houses/House_10.json: FrontDoor: ", "hidden by the ground or another piece"},
        {"an upgrade moved into the walls",
         [](Shipped& s) {
             s.Edit("Houses/House_20.json", "upgrade2", [](Json& o) {
                 o["transform"]["position"] = {0.0, 0.2, 0.0};
             });
         },
         "Houses/House_20.json: ", "stands inside the walls"},
        {"a prop moved off the lot in the low-detail twin",
         [](Shipped& s) {
             // Only the _Low file is edited, so the line has to name the twin and not
             // House_41.json.
             s.Edit("Houses/House_41_Low.json", "tree", [](Json& o) {
                 o["transform"]["position"] = {20.0, 0.0, 0.0};
             });
         },
         "Houses/House_41_Low.json: Trunk: ", "leaves the city lot's box"},
    };
    {
        // The undamaged copy must pass first, or an exit code of 1 below could come from the copy
        // itself and not from the damage. The block deletes this copy before the cases make
        // theirs.
        Shipped sound;
        RunResult v = Tinttown("validate --resources " + sound.res.string());
        EXPECT_EQ(v.exitCode, 0) << v.out;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shipped s;
        c.damage(s);
        // The problems are read from stderr, which goes to a file beside res and so is not part of
        // the tree being validated.
        RunResult v = Tinttown("validate --resources " + s.res.string(), s.dir.path / "validate.txt");
        const std::string problems = s.ReadFile(s.dir.path / "validate.txt");
        EXPECT_EQ(v.exitCode, 1) << problems;
        const size_t at = problems.find(c.line);
        ASSERT_NE(at, std::string::npos) << problems;
        // The search for the problem stops at the end of the line that names the object, so the
        // same words about another object do not count. On a last line without a newline, find
        // gives npos and substr runs to the end of the text.
        EXPECT_NE(problems.substr(at, problems.find('\n', at) - at).find(c.problem), std::string::npos)
            << problems;
    }
}
