// House data that loads but cannot be played, each a copy of the small makeover fixture with one
// thing broken: `tinttown validate` refuses it with a line naming the file (with its extension)
// and the problem, and a short headless run writes a clear error line and does not crash.
// The fixture's panel has three selection slots and every object offers three choices.
#include <gtest/gtest.h>

#include <functional>

#include "damaged_tree.h"

using namespace e2e;

namespace {

// Each entry of Cases() holds a name, a function that damages a Tree, the text validate has to
// print and the text the running game has to log; the one test sends every entry through
// ExpectRefusedAndReported. Most damage is a text replacement in the fixture's JSON, so the search
// strings here have to match that text character for character, spaces included. The result stays
// well-formed JSON, so what is refused is its meaning and not its syntax. The two expected texts
// often differ because validate names a file, while the game may know only the object or the asset
// path.
constexpr const char* kDoorChoices =
    R"({"asset": "Customizations/Red"}, {"asset": "Customizations/Blue"}, {"asset": "Customizations/Green"}], "groupSkinner": {"ref": "door_pieces)";
constexpr const char* kFrontObjects =
    R"("customizableObjects": [{"ref": "door/CustomizableObject"}, {"ref": "wall/CustomizableObject"}, {"ref": "window/CustomizableObject"}])";

// The fixture's red choice (offered by every object) remade as a material or texture choice.
std::string Choice(const std::string& type, const std::string& named) {
    // The text in named lands between two fields, so it has to be empty or end with a comma and a
    // space. With "" the result reads "customizationType": "Material", "PaintColor": ..., which is
    // still valid JSON but names no material.
    return R"({"type": "Customization", "fields": {"customizationType": ")" + type + "\", " + named +
           R"("PaintColor": [1, 0, 0, 1], "Value": 40, "Price": 150}})";
}

// The table is built on the first call and handed out by reference, so the entries live until the
// program ends.
const std::vector<TreeDamage>& Cases() {
    static const std::vector<TreeDamage> cases = {
        {"a facade without objects",
         [](Tree& t) { t.Replace("Houses/House_0.json", kFrontObjects, R"("customizableObjects": [])"); },
         "Houses/House_0.json: Facade on 'Front': no customizable objects",
         "Facade on 'Front': no customizable objects"},
        {"a door with two choices for three slots",
         [](Tree& t) {
             // The search text runs on into the door's groupSkinner because the list of three
             // choices alone would not single out the door. Dropping Green leaves 2 choices for
             // the panel's 3 slots.
             t.Replace(
                 "Houses/House_0.json", kDoorChoices,
                 R"({"asset": "Customizations/Red"}, {"asset": "Customizations/Blue"}], "groupSkinner": {"ref": "door_pieces)");
         },
         "Houses/House_0.json: CustomizableObject on 'Door': offers 2 customizations for 3 slots",
         "CustomizableObject on 'Door': offers 2 customizations for 3 slots"},
        {"a material choice naming a material that is not there",
         [](Tree& t) {
             // Every object offers Red, so rewriting this one file spoils the choice throughout
             // the house. The reference is well formed; only its target is absent.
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
             // The new object is put in by replacing the opening of the chimney's entry with the
             // lamp followed by that same opening, so the chimney stays whole. skinsPath and
             // defaultSkin together give Models/PorchLamp, the path both messages name.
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
        {"a house without facades",
         [](Tree& t) {
             // Validate reads the template, House_0; the game reports the instance it made from
             // it, hence "(Clone)" in the second text.
             t.Replace("Houses/House_0.json",
                       R"("facades": [{"ref": "front/Facade"}, {"ref": "side/Facade"}])", R"("facades": [])");
         },
         "Houses/House_0.json: House on 'House_0': no facades; a house needs at least one to be played",
         "House on 'House_0(Clone)': no facades; a house needs at least one to be played"},
        {"a house without its street form", [](Tree& t) { fs::remove(t.res / "Houses/House_0_Low.json"); },
         "Scenes/Main.json: LevelManager on 'Level': there is no template Houses/House_0_Low, the street's "
         "form of Houses/House_0",
         "LevelManager on 'Level': there is no template Houses/House_0_Low, the street's form of "
         "Houses/House_0"},
        {"a starting balance below zero, with which no level can be played",
         [](Tree& t) {
             // A negative number is valid JSON, so the file loads and only a check of the value
             // can refuse it.
             t.Replace("Consumables/Coins.json", "\"StartingValue\": 0", "\"StartingValue\": -5");
         },
         "Consumables/Coins.json: /fields/StartingValue: a starting balance of -5",
         "Consumables/Coins.json: /fields/StartingValue: a starting balance of -5"},
        {"a starting balance past any number, which never runs out",
         [](Tree& t) {
             // A float ends near 3.4e38, so 1e40 becomes infinity, which is why the messages say
             // inf and not the number written here.
             t.Replace("Consumables/Coins.json", "\"StartingValue\": 0", "\"StartingValue\": 1e40");
         },
         "Consumables/Coins.json: /fields/StartingValue: a starting balance of inf cannot be played",
         "Consumables/Coins.json: /fields/StartingValue: a starting balance of inf cannot be played"},
    };
    return cases;
}

}  // namespace

TEST(EndToEndUnplayableHouses, ValidateRefusesEachAndTheGameSaysWhy) {
    // A new kind of damage needs only a new entry in Cases(); this loop puts it through both
    // checks.
    for (const TreeDamage& c : Cases()) ExpectRefusedAndReported(c, /*runSeconds=*/8);
}
