// House data that loads but cannot be played, each a copy of the small makeover fixture with one
// thing broken: `tinttown validate` refuses it with a line naming the file (with its extension)
// and the problem, and a short headless run writes a clear error line and does not crash.
// The fixture's panel has three selection slots and every object offers three choices.
#include <gtest/gtest.h>

#include <functional>

#include "e2e_support.h"

using namespace e2e;

namespace {

struct Tree {
    TempDir dir;
    fs::path res = dir.path / "res";
    Tree() { fs::copy(fs::path(TINTTOWN_FIXTURES_DIR) / "game/makeover", res, fs::copy_options::recursive); }
    std::string Read(const std::string& rel) const {
        std::ifstream in(res / rel, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    void Write(const std::string& rel, const std::string& text) const {
        std::ofstream(res / rel, std::ios::binary | std::ios::trunc) << text;
    }
    void Replace(const std::string& rel, const std::string& from, const std::string& to) const {
        std::string text = Read(rel);
        auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from << " in " << rel;
        Write(rel, text.replace(at, from.size(), to));
    }
};

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

struct UnplayableCase {
    const char* what;
    std::function<void(Tree&)> damage;
    const char* validateLine;  // a fragment of one line that validate prints
    const char* runLine;       // a fragment of an error line of a short headless run
};

constexpr const char* kDoorChoices =
    R"({"asset": "Customizations/Red"}, {"asset": "Customizations/Blue"}, {"asset": "Customizations/Green"}], "groupSkinner": {"ref": "door_pieces)";
constexpr const char* kFrontObjects =
    R"("customizableObjects": [{"ref": "door/CustomizableObject"}, {"ref": "wall/CustomizableObject"}, {"ref": "window/CustomizableObject"}])";

// The fixture's red choice (offered by every object) remade as a material or texture choice.
std::string Choice(const std::string& type, const std::string& named) {
    return R"({"type": "Customization", "fields": {"customizationType": ")" + type + "\", " + named +
           R"("PaintColor": [1, 0, 0, 1], "Value": 40, "Price": 150}})";
}

const std::vector<UnplayableCase>& Cases() {
    static const std::vector<UnplayableCase> cases = {
        {"a facade without objects",
         [](Tree& t) { t.Replace("Houses/House_0.json", kFrontObjects, R"("customizableObjects": [])"); },
         "Houses/House_0.json: Facade on 'Front': no customizable objects",
         "Facade on 'Front': no customizable objects"},
        {"a door with two choices for three slots",
         [](Tree& t) {
             t.Replace(
                 "Houses/House_0.json", kDoorChoices,
                 R"({"asset": "Customizations/Red"}, {"asset": "Customizations/Blue"}], "groupSkinner": {"ref": "door_pieces)");
         },
         "Houses/House_0.json: CustomizableObject on 'Door': offers 2 customizations for 3 slots",
         "CustomizableObject on 'Door': offers 2 customizations for 3 slots"},
        {"a material choice naming a material that is not there",
         [](Tree& t) {
             t.Write("Customizations/Red.json",
                     Choice("Material", R"("Material": {"asset": "Materials/Marble"}, )"));
         },
         "Customizations/Red.json: /fields/Material: no asset of the field's kind at \"Materials/Marble\"",
         "\"Materials/Marble\""},
        {"a material choice naming no material",
         [](Tree& t) { t.Write("Customizations/Red.json", Choice("Material", "")); },
         "Customizations/Red.json: /fields/Material: a Material choice needs a material",
         "Customizations/Red.json: /fields/Material: a Material choice needs a material"},
        {"a texture choice naming a texture that is not there",
         [](Tree& t) {
             t.Write("Customizations/Red.json",
                     Choice("Texture", R"("Texture": {"asset": "Textures/Slate"}, )"));
         },
         "Customizations/Red.json: /fields/Texture: no asset of the field's kind at \"Textures/Slate\"",
         "\"Textures/Slate\""},
        {"a texture choice naming no texture",
         [](Tree& t) { t.Write("Customizations/Red.json", Choice("Texture", "")); },
         "Customizations/Red.json: /fields/Texture: a Texture choice needs a texture",
         "Customizations/Red.json: /fields/Texture: a Texture choice needs a texture"},
        {"an object skinner naming a skin model that is not there",
         [](Tree& t) {
             t.Replace(
                 "Houses/House_0.json", R"(  {"id": "chimney",)",
                 R"(  {"id": "lamp", "name": "Lamp", "parent": "house", "components": [{"type": "ObjectSkinner", )"
                 R"("fields": {"skinsPath": "Models", "defaultSkin": "PorchLamp", "autoLoadSavedSkin": true}}]},)"
                 "\n"
                 R"(  {"id": "chimney",)");
         },
         "Houses/House_0.json: ObjectSkinner on 'Lamp': defaultSkin \"PorchLamp\" names no skin model: "
         "Models/PorchLamp.json is missing",
         "\"Models/PorchLamp\""},
    };
    return cases;
}

}  // namespace

TEST(EndToEndUnplayableHouses, ValidateRefusesEachAndTheGameSaysWhy) {
    for (const UnplayableCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        Tree t;
        c.damage(t);
        RunResult v = Tinttown("validate --resources " + t.res.string());
        EXPECT_EQ(v.exitCode, 1) << v.out;
        EXPECT_NE(v.out.find(c.validateLine), std::string::npos) << v.out;

        const fs::path err = t.dir.path / "err.txt";
        RunResult r = Tinttown("--headless --autoplay --seconds 8 --seed 3 --resources " + t.res.string() +
                                   " --data-dir " + (t.dir.path / "data").string(),
                               err);
        EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1) << "exit " << r.exitCode;
        const std::string log = ReadFile(err);
        EXPECT_NE(log.find(c.runLine), std::string::npos) << log;
    }
}
