// The content generator as the build runs it: the same bytes on every run, files the engine
// decodes, and a refusal that writes nothing when the build's file list and the generator differ.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/render/texture.h"
#include "tests/support/run_process.h"

namespace fs = std::filesystem;

namespace {

// What one run of the generator left behind: its exit code, what it printed, and its error text,
// which MakeContent brings back through a file.
struct RunResult {
    int exitCode = -1;
    std::string out, err;
};

// Only standard error is redirected, to stderr.txt inside `scratch`, so `out` holds standard
// output alone. `scratch` must already exist, and each run overwrites the file. The arguments go
// into the command line as they stand, so paths in them must hold no spaces.
RunResult MakeContent(const std::string& args, const fs::path& scratch) {
    const fs::path errFile = scratch / "stderr.txt";
    auto run =
        testsupport::RunProcess(std::string(TINTTOWN_MAKE_CONTENT) + " " + args + " 2>" + errFile.string());
    // A fatal ASSERT needs a function that returns void, so a timeout is recorded here and the
    // caller still gets a result to check.
    EXPECT_FALSE(run.timedOut) << "make_content " << args << " did not end within the deadline";
    RunResult r{run.exitCode, std::move(run.out), {}};
    std::ifstream e(errFile);
    r.err.assign(std::istreambuf_iterator<char>(e), {});
    return r;
}

// A file that cannot be opened gives an empty vector and no error; callers notice only through
// what they do with the bytes.
std::vector<uint8_t> Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every regular file under `root`, by its path relative to it.
std::map<std::string, std::vector<uint8_t>> Tree(const fs::path& root) {
    // The map keeps the paths sorted, and generic_string writes them with forward slashes, so the
    // keys compare directly with the lines of --list and with prefixes such as "Textures/".
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files[fs::relative(e.path(), root).generic_string()] = Bytes(e.path());
    return files;
}

// Gives each test an empty folder of its own. The process id and the test name in the path keep
// tests that run at the same time apart.
class MakeContentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("make_content_test_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died before TearDown may have left a folder of the same name; its files would
        // be counted as output.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// Blank lines are dropped, so none of them can stand for an empty file name.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// The two roots are subfolders of dir, so stderr.txt lands beside them and in neither tree.
TEST_F(MakeContentTest, TwoRunsWriteTheSameFilesByteForByte) {
    ASSERT_EQ(MakeContent((dir / "a").string(), dir).exitCode, 0);
    ASSERT_EQ(MakeContent((dir / "b").string(), dir).exitCode, 0);
    const auto a = Tree(dir / "a"), b = Tree(dir / "b");
    ASSERT_FALSE(a.empty());
    // Equal sizes, together with each path of `a` being found in `b`, prove that both runs wrote
    // the same set of paths.
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [path, bytes] : a) {
        ASSERT_TRUE(b.count(path)) << path;
        EXPECT_TRUE(bytes == b.at(path)) << path << " differs between two runs";
    }
    // What it writes is exactly what it lists (the list the build's file list is checked against).
    std::vector<std::string> listed = Lines(MakeContent("--list", dir).out), written;
    for (const auto& [path, bytes] : a) written.push_back(path);
    // Only the listed names need sorting: `written` was filled from a map and is already in order.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, written);
}

TEST_F(MakeContentTest, EveryFileIsAPictureOrSoundTheEngineReads) {
    ASSERT_EQ(MakeContent(dir.string(), dir).exitCode, 0);
    int pictures = 0, sounds = 0;
    for (const auto& [path, bytes] : Tree(dir)) {
        std::string error;
        if (path.ends_with(".png")) {
            auto tex = engine::Texture::Decode(bytes, error);
            ASSERT_NE(tex, nullptr) << path << ": " << error;
            // Surface textures tile: square and a power of two a side.
            if (path.starts_with("Textures/")) {
                EXPECT_EQ(tex->width(), tex->height()) << path;
                // A power of two shares no bit with the number below it: 256 & 255 is 0, while 96
                // & 95 is 64.
                EXPECT_EQ(tex->width() & (tex->width() - 1), 0) << path;
            }
            ++pictures;
        } else if (path.ends_with(".wav")) {
            auto clip = engine::AudioClip::DecodeWav(bytes, error);
            ASSERT_NE(clip, nullptr) << path << ": " << error;
            EXPECT_EQ(clip->channels(), 1) << path;
            EXPECT_EQ(clip->frequency(), 22050) << path;
            ++sounds;
        } else if (path != "stderr.txt") {
            // Here the output root is also the scratch folder, so stderr.txt is the one stranger
            // allowed in the tree.
            ADD_FAILURE() << "unexpected file " << path;
        }
    }
    // With no files at all the loop would pass without checking anything; the two counts rule that
    // out.
    EXPECT_GT(pictures, 0);
    EXPECT_GT(sounds, 0);
}

TEST_F(MakeContentTest, MusicIsAShortLoopAndEffectsAreShort) {
    ASSERT_EQ(MakeContent(dir.string(), dir).exitCode, 0);
    std::string error;
    auto music = engine::AudioClip::DecodeWav(Bytes(dir / "Sounds/Music.wav"), error);
    ASSERT_NE(music, nullptr) << error;
    EXPECT_GE(music->length(), 8.f);
    EXPECT_LE(music->length(), 16.f);
    // Headroom for the effects mixed over it, and not silent.
    float peak = 0;
    // The peak is taken over absolute values, so a sample of -0.7 counts as 0.7.
    for (float v : music->samples()) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.3f);
    EXPECT_LT(peak, 0.8f);
    for (const char* effect :
         {"Tap", "Buy", "CoinShow", "CoinFly", "CoinHit", "Upgrade", "Collect", "Whoosh", "Rise"}) {
        auto clip =
            engine::AudioClip::DecodeWav(Bytes(dir / "Sounds" / (std::string(effect) + ".wav")), error);
        ASSERT_NE(clip, nullptr) << effect << ": " << error;
        EXPECT_GT(clip->length(), 0.05f) << effect;
        EXPECT_LT(clip->length(), 1.5f) << effect;
    }
}

TEST_F(MakeContentTest, AListThatDiffersFromTheGeneratorIsRefusedAndNothingIsWritten) {
    const std::vector<std::string> listed = Lines(MakeContent("--list", dir).out);
    // listed[0] is read below, and allButFirst must name something: a run given only a root, as in
    // the first test, has no list to differ from and writes its files.
    ASSERT_GT(listed.size(), 2u);
    std::string allButFirst, all;
    // For names A, B and C this gives " A B C" and " B C"; the leading space parts the list from
    // the root before it.
    for (size_t i = 0; i < listed.size(); ++i) {
        all += " " + listed[i];
        if (i) allButFirst += " " + listed[i];
    }
    struct Case {
        const char* name;
        std::string list, message;
    };
    const Case cases[] = {
        {"one file left out", allButFirst, listed[0] + " is made but missing from the expected files"},
        {"one file too many", all + " Textures/Nowhere.png", "Textures/Nowhere.png is expected but not made"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = dir / "root";
        RunResult r = MakeContent(root.string() + c.list, dir);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // The root itself must not appear, so the lists have to be compared before the first
        // folder is made. Both cases share this root, and the run with the exact list needs it
        // absent too.
        EXPECT_FALSE(fs::exists(root));
    }
    // The exact list writes everything.
    EXPECT_EQ(MakeContent((dir / "root").string() + all, dir).exitCode, 0);
    EXPECT_EQ(Tree(dir / "root").size(), listed.size());
}

TEST_F(MakeContentTest, AnUnwritableRootGivesAnErrorLineAndExitCodeOne) {
    // A regular file standing where the root should go makes creating the folder fail whatever
    // rights the user has, which a read-only folder would not do for a superuser.
    std::ofstream(dir / "file") << "not a folder";
    RunResult r = MakeContent((dir / "file").string(), dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("make_content: cannot create"), std::string::npos) << r.err;
    // A call without arguments is told apart from a failed run by its own exit code, 2.
    EXPECT_EQ(MakeContent("", dir).exitCode, 2);
}

TEST_F(MakeContentTest, LooksDrawsEachIconTheDataNamesOnceTintedAndRefusesAnUnknownLook) {
    fs::create_directories(dir / "data/House_9");
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before the generator reads it.
    std::ofstream(dir / "data/House_9/A.json") << R"({"Icon": {"asset": "UI/Looks/Wood_FF0000"}})";
    std::ofstream(dir / "data/House_9/B.json")
        << R"({"Icon": {"asset": "UI/Looks/Wood_FF0000"}, "x": "UI/Looks/Flat_00FF00"})";
    std::ofstream(dir / "data/notes.txt") << "UI/Looks/Brick_0000FF is not data";
    const fs::path root = dir / "root";
    ASSERT_EQ(MakeContent("--looks " + root.string() + " " + (dir / "data").string(), dir).exitCode, 0);
    // Four mentions give two files: Wood_FF0000 is named in both A.json and B.json but drawn once,
    // Flat_00FF00 counts although its key is not "Icon", and the Brick in notes.txt is ignored.
    EXPECT_EQ(Tree(root).size(), 2u);
    std::string error;
    auto red = engine::Texture::Decode(Bytes(root / "UI/Looks/Wood_FF0000.png"), error);
    auto green = engine::Texture::Decode(Bytes(root / "UI/Looks/Flat_00FF00.png"), error);
    ASSERT_TRUE(red && green) << error;
    // The centre shows the tint: wood under pure red keeps only red; a flat look is the tint.
    engine::Color r = red->GetPixel(red->width() / 2, red->height() / 2);
    engine::Color g = green->GetPixel(green->width() / 2, green->height() / 2);
    EXPECT_GT(r.r, 0.3f);
    EXPECT_EQ(r.g, 0.f);
    EXPECT_EQ(r.b, 0.f);
    EXPECT_GT(g.g, 0.9f);
    EXPECT_LT(g.r + g.b, 0.05f);

    std::ofstream(dir / "data/House_9/C.json") << R"({"Icon": {"asset": "UI/Looks/Velvet_FFFFFF"}})";
    // A.json and B.json still name good looks, yet one unknown name in C.json must stop the whole
    // run. It needs a new root, since the first run already created the other.
    RunResult bad = MakeContent("--looks " + (dir / "root2").string() + " " + (dir / "data").string(), dir);
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("C.json: no such look 'Velvet_FFFFFF'"), std::string::npos) << bad.err;
    EXPECT_FALSE(fs::exists(dir / "root2"));
}

}  // namespace
