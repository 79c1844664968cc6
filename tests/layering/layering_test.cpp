// The layering of the source tree, checked on every #include line: arrows only point down
// (game -> kits -> platform, casual_kit may use utilities), and the back-end headers (SDL, OpenGL,
// OpenAL, Emscripten, Dear ImGui) stay in the back ends and app/, so every other test links without a
// display. The table below is the only place the allowed dependencies are written down.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct FolderRule {
    std::string_view folder;
    std::vector<std::string_view> mayInclude;  // besides the folder itself
    bool backEndHeaders;                       // may include SDL, GL, AL, Emscripten headers
};

const std::vector<FolderRule>& Rules() {
    static const std::vector<FolderRule> rules = {
        {"platform", {}, false},
        {"showcase", {"platform"}, false},
        {"utilities", {"platform"}, false},
        {"casual_kit", {"platform", "utilities"}, false},
        {"game", {"platform", "utilities", "casual_kit"}, false},
        {"desktop", {"platform"}, true},
        // The browser back end shares the GL renderer's passes with desktop/ instead of copying them.
        {"web", {"platform", "desktop"}, true},
        {"app", {"platform", "showcase", "utilities", "casual_kit", "game", "desktop", "web"}, true},
    };
    return rules;
}

// Include names that start with one of these are back-end headers.
constexpr std::string_view kBackEndPrefixes[] = {"SDL",        "GL/",    "GLES2/", "GLES3/",
                                                 "EGL/",       "KHR/",   "epoxy/", "AL/",
                                                 "emscripten", "webgl/", "imgui",  "backends/imgui"};

const FolderRule* RuleFor(std::string_view folder) {
    for (const FolderRule& rule : Rules()) {
        if (rule.folder == folder) return &rule;
    }
    return nullptr;
}

std::string FirstComponent(const fs::path& path) {
    return path.empty() ? std::string() : path.begin()->generic_string();
}

bool IsBackEndHeader(std::string_view name) {
    return std::any_of(std::begin(kBackEndPrefixes), std::end(kBackEndPrefixes),
                       [&](std::string_view prefix) { return name.substr(0, prefix.size()) == prefix; });
}

// The folder of the table an include names: root-relative ("game/city/street.h") or relative to
// the including file ("../platform/core/log.h"). None for system and library headers.
std::optional<std::string> TargetFolder(const fs::path& file, const std::string& name, bool quoted) {
    std::string first = FirstComponent(fs::path(name));
    if (RuleFor(first)) return first;
    if (!quoted) return std::nullopt;
    std::string resolved = FirstComponent((file.parent_path() / name).lexically_normal());
    if (RuleFor(resolved)) return resolved;
    return std::nullopt;
}

std::string AllowedList(const FolderRule& rule) {
    std::string list = std::string(rule.folder) + "/";
    for (std::string_view other : rule.mayInclude) list += ", " + std::string(other) + "/";
    return list;
}

// The problems of one line of `file` (a path relative to the source root); empty when it keeps
// the rules or is no #include.
std::vector<std::string> CheckLine(const fs::path& file, int line, const std::string& text) {
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::smatch m;
    if (!std::regex_search(text, m, include)) return {};
    const FolderRule* rule = RuleFor(FirstComponent(file));
    if (!rule) return {};
    const std::string name = m[2].str();
    const bool quoted = m[1].str() == "\"";
    const std::string where = file.generic_string() + ":" + std::to_string(line) + ": ";
    std::vector<std::string> problems;
    if (std::optional<std::string> target = TargetFolder(file, name, quoted)) {
        bool allowed = *target == rule->folder || std::find(rule->mayInclude.begin(), rule->mayInclude.end(),
                                                            *target) != rule->mayInclude.end();
        if (!allowed) {
            problems.push_back(where + std::string(rule->folder) + "/ may not include " + name + " (a " +
                               *target + "/ header; " + std::string(rule->folder) + "/ may include only " +
                               AllowedList(*rule) + ")");
        }
    }
    if (!rule->backEndHeaders && IsBackEndHeader(name)) {
        problems.push_back(where + "back-end header " + name + " outside desktop/ and app/");
    }
    return problems;
}

bool IsSource(const fs::path& path) {
    const std::string ext = path.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".inl";
}

struct Scan {
    int files = 0;
    std::vector<std::string> problems;
};

Scan ScanTree(const fs::path& root) {
    Scan scan;
    for (const FolderRule& rule : Rules()) {
        const fs::path dir = root / rule.folder;
        if (!fs::is_directory(dir)) continue;
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& path : files) {
            ++scan.files;
            std::ifstream in(path);
            std::string text;
            const fs::path relative = path.lexically_relative(root);
            for (int line = 1; std::getline(in, text); ++line) {
                for (std::string& problem : CheckLine(relative, line, text)) scan.problems.push_back(problem);
            }
        }
    }
    return scan;
}

TEST(Layering, TheTreeKeepsTheLayersAndTheBackEndHeadersInTheBackEnds) {
    const Scan scan = ScanTree(TINTTOWN_SOURCE_DIR);
    // A wrong source dir would pass having read nothing.
    ASSERT_GT(scan.files, 0) << "no source file found under " << TINTTOWN_SOURCE_DIR;
    for (const std::string& problem : scan.problems) ADD_FAILURE() << problem;
    EXPECT_TRUE(scan.problems.empty()) << scan.problems.size() << " include(s) break the layering";
}

struct LineCase {
    const char* file;
    const char* line;
    bool breaksRules;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.file << ": " << c.line;
}

class LayeringLine : public testing::TestWithParam<LineCase> {};

TEST_P(LayeringLine, IsJudgedByTheTable) {
    const LineCase& c = GetParam();
    EXPECT_EQ(!CheckLine(c.file, 7, c.line).empty(), c.breaksRules) << c.file << ": " << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayeringLine,
    testing::Values(LineCase{"game/city/street.cpp", "#include \"platform/core/scene.h\"", false},
                    LineCase{"game/city/street.cpp", "#include \"casual_kit/consumables/coins.h\"", false},
                    LineCase{"casual_kit/a.cpp", "#include \"utilities/motion/easing.h\"", false},
                    LineCase{"utilities/a.cpp", "#include \"casual_kit/tutorial/tutorial.h\"", true},
                    LineCase{"platform/core/scene.cpp", "  #  include <game/makeover/house.h>", true},
                    LineCase{"platform/core/scene.cpp", "#include \"../../game/makeover/house.h\"", true},
                    LineCase{"platform/core/scene.cpp", "#include \"game_object.h\"", false},
                    LineCase{"platform/core/scene.cpp", "// #include \"game/makeover/house.h\"", false},
                    LineCase{"desktop/gl_renderer.cpp", "#include \"game/makeover/house.h\"", true},
                    LineCase{"app/main.cpp", "#include \"desktop/desktop_app.h\"", false},
                    LineCase{"desktop/sdl_input.cpp", "#include <SDL2/SDL.h>", false},
                    LineCase{"app/main.cpp", "#include <epoxy/gl.h>", false},
                    LineCase{"platform/render/mesh.cpp", "#include <epoxy/gl.h>", true},
                    LineCase{"game/a.cpp", "#include <AL/al.h>", true},
                    LineCase{"desktop/devtools/overlay.cpp", "#include <imgui.h>", false},
                    LineCase{"platform/debug/devtools_model.cpp", "#include <imgui.h>", true},
                    LineCase{"game/a.cpp", "#include <backends/imgui_impl_sdl.h>", true},
                    LineCase{"utilities/a.cpp", "#include \"SDL.h\"", true},
                    LineCase{"platform/data/image.cpp", "#include <stb/stb_image.h>", false},
                    LineCase{"tools/make_content.cpp", "#include \"game/makeover/house.h\"", false}));

}  // namespace
