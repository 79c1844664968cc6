// Damaged resource trees, each a copy of the small makeover fixture with one thing broken:
// `tinttown validate` names the file (with its extension) and the problem and exits 1, and a
// short headless run of the game writes a clear error line about it and does not crash.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "damaged_tree.h"

using namespace e2e;

namespace {

// Each row holds a name, a lambda that breaks a fresh Tree, and two texts to look for, one for
// each program run on that tree. The two texts may be equal, but they differ where the reports are
// worded differently, as for the missing Scenes/Main. A new row should break one thing only, so
// that the expected text can come from nothing else.
const std::vector<TreeDamage>& Cases() {
    static const std::vector<TreeDamage> cases = {
        {"malformed JSON names the file with its extension and the line and column",
         [](Tree& t) { t.Write("Houses/House_0.json", "{\n  \"objects\": [\n    {\"id\": 1,, }\n"); },
         "Houses/House_0.json: malformed JSON at line 3, column 14",
         "Houses/House_0.json: malformed JSON at line 3, column 14"},
        {"a symlink that leads outside the root",
         [](Tree& t) {
             // The copy comes first because Paint.json is its source and is removed next. The link
             // then points at an existing file with the original content, so only its place is
             // wrong.
             fs::copy_file(t.res / "Materials/Paint.json", t.dir.path / "outside.json");
             fs::remove(t.res / "Materials/Paint.json");
             fs::create_symlink(t.dir.path / "outside.json", t.res / "Materials/Paint.json");
         },
         "Materials/Paint.json: a symlink that leads outside the resource root",
         "\"Materials/Paint\" (refused: it leads outside the resource root)"},
        {"a JSON file far above the size a data file may have",
         [](Tree& t) { fs::resize_file(t.res / "Materials/Paint.json", 40u << 20); },  // sparse
         "Materials/Paint.json: 41943040 bytes, more than the", "Materials/Paint.json: 41943040 bytes"},
        {"a FIFO where a template should be",
         [](Tree& t) {
             // mkfifo fails on a path that already exists, so the template has to go first.
             fs::remove(t.res / "Houses/House_0.json");
             // A failed ASSERT returns from this lambda only, not from the test that called it.
             ASSERT_EQ(mkfifo((t.res / "Houses/House_0.json").c_str(), 0600), 0);
         },
         "Houses/House_0.json: not a regular file (a FIFO)",
         "Houses/House_0.json: not a regular file (a FIFO)"},
        {"an unknown shader",
         [](Tree& t) {
             t.Write("Materials/Paint.json", R"({"type": "Material", "fields": {"shader": "glossy"}})");
         },
         "Materials/Paint.json: /fields/shader: unknown shader \"glossy\"",
         "Materials/Paint.json: /fields/shader: unknown shader \"glossy\""},
        {"a negative price",
         [](Tree& t) { t.Replace("Customizations/Red.json", "\"Price\": 150", "\"Price\": -1000000"); },
         "Customizations/Red.json: /fields/Price: a price cannot be negative",
         "Customizations/Red.json: /fields/Price: a price cannot be negative"},
        {"a truncated WAV", [](Tree& t) { fs::resize_file(t.res / "Sounds/Buy.wav", 120); },
         "Sounds/Buy.wav: truncated WAV file", "Sounds/Buy.wav: truncated WAV file"},
        {"a truncated PNG", [](Tree& t) { fs::resize_file(t.res / "Icons/FrameOn.png", 50); },
         "Icons/FrameOn.png: truncated PNG", "Icons/FrameOn.png: truncated PNG"},
        {"a PNG whose header claims 8192 x 8192 pixels",
         [](Tree& t) {
             std::string png = t.Read("Icons/FrameOn.png");
             // A PNG has 8 signature bytes, then a 4-byte length and the 4-byte chunk type, so the
             // width starts at offset 16 and the height at 20. Both are big-endian: 00 00 20 00 is
             // 0x2000, or 8192. The explicit length 8 is needed because the literal begins with a
             // NUL; without it the string would be empty and replace would cut the 8 bytes out.
             // The chunk's checksum is not recomputed.
             png.replace(16, 8, std::string("\0\0\x20\0\0\0\x20\0", 8));  // the IHDR's width and height
             t.Write("Icons/FrameOn.png", png);
         },
         "Icons/FrameOn.png: its header claims 8192 x 8192 pixels",
         "Icons/FrameOn.png: its header claims 8192 x 8192 pixels"},
        {"housesCount 0",
         [](Tree& t) { t.Replace("Scenes/Main.json", "\"housesCount\": 1", "\"housesCount\": 0"); },
         "Scenes/Main.json: LevelManager on 'Level': housesCount is 0",
         "LevelManager on 'Level': housesCount is 0"},
        {"housesCount above the templates",
         [](Tree& t) { t.Replace("Scenes/Main.json", "\"housesCount\": 1", "\"housesCount\": 3"); },
         "Scenes/Main.json: LevelManager on 'Level': housesCount is 3, but there is no template "
         "Houses/House_2",
         "LevelManager on 'Level': housesCount is 3, but there is no template Houses/House_2"},
        {"housesResourcesPath outside the root",
         [](Tree& t) {
             t.Replace("Scenes/Main.json", "\"housesResourcesPath\": \"Houses\"",
                       "\"housesResourcesPath\": \"../Houses\"");
         },
         "Scenes/Main.json: LevelManager on 'Level': housesResourcesPath \"../Houses\" is refused",
         "LevelManager on 'Level': housesResourcesPath \"../Houses\" is refused"},
        {"no Scenes/Main beside a showcase",
         [](Tree& t) { fs::rename(t.res / "Scenes/Main.json", t.res / "Scenes/Showcase.json"); },
         "Scenes/Main.json: missing: the game starts from this scene", "Scenes/Main.json is missing"},
    };
    return cases;
}

}  // namespace

// The control for the cases below: if the undamaged copy were refused, a refusal there would prove
// nothing about the damage.
TEST(EndToEndDamagedResources, TheFixtureCopyIsSound) {
    Tree t;
    RunResult v = Tinttown("validate --resources " + t.res.string());
    EXPECT_EQ(v.exitCode, 0) << v.out;
}

TEST(EndToEndDamagedResources, ValidateAndTheGameReportEachDamage) {
    // A fatal assertion inside the helper leaves only the helper, so the remaining rows still run.
    for (const TreeDamage& c : Cases()) ExpectRefusedAndReported(c, /*runSeconds=*/6);
}

// A negative price is reported and read as free: buying never pays the player (it once paid
// a million coins a purchase). The shipped resources, so that the built-in player buys.
TEST(EndToEndDamagedResources, ANegativePriceNeverPaysThePlayer) {
    TempDir dir;
    const fs::path res = dir.path / "res";
    // The prices are edited in this copy, so the shipped tree stays as it is.
    fs::copy(fs::path(TINTTOWN_RESOURCES_DIR), res, fs::copy_options::recursive);
    int damaged = 0;
    for (const auto& entry : fs::recursive_directory_iterator(res / "Customizations")) {
        if (entry.path().extension() != ".json") continue;
        std::string text = ReadFile(entry.path());
        auto at = text.find("\"Price\": ");
        if (at == std::string::npos) continue;
        // The value runs up to the next comma or closing brace, which is kept: "Price": 150,
        // becomes "Price": -1000000, and the JSON stays well formed.
        auto end = text.find_first_of(",}", at);
        // The temporary stream closes at the end of the statement, so the file is fully written
        // before the game starts.
        std::ofstream(entry.path(), std::ios::trunc) << text.replace(at, end - at, "\"Price\": -1000000");
        ++damaged;
    }
    // Without this, a change in how the files spell the key would leave no price damaged and the
    // test would check nothing.
    ASSERT_GT(damaged, 0);
    const fs::path data = dir.path / "data";
    const fs::path err = dir.path / "err.txt";
    RunResult r = Tinttown("--headless --autoplay --seconds 30 --seed 3 --resources " + res.string() +
                               " --data-dir " + data.string(),
                           err);
    // Either exit code is accepted, since the run is judged by its log and balance; a crash gives
    // another code and fails.
    EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1) << "exit " << r.exitCode;
    EXPECT_NE(ReadFile(err).find("/fields/Price: a price cannot be negative (-1000000); read as 0"),
              std::string::npos);
    auto prefs = PrefsList(data);
    // This must be fatal: operator[] below would insert an empty entry for a missing key, and
    // std::stod throws on an empty string.
    ASSERT_TRUE(prefs.count("CONSUMABLE_coins_UNITS")) << "the player was paid a reward";
    // One purchase that paid out 1000000 coins would push the balance past this bound, while
    // ordinary rewards are expected to stay below it.
    EXPECT_LT(std::stod(prefs["CONSUMABLE_coins_UNITS"].value), 100000.0);
}
