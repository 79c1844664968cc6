/*
 * Checks a whole resource tree by loading it with a temporary ResourceLoader and printing what
 * goes wrong. Walk turns the root into a sorted list of entries; those ending in ".json" go to
 * CheckJson, which picks a build by content, and the others are loaded by the kinds registered for
 * their extension. Problems found on the way are reported to that loader, whose ErrorSink gathers
 * them in one list. The list is printed without repeats after the loader, sink and log capture are
 * gone.
 */
#include "platform/data/validate.h"

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/log.h"
#include "platform/data/data_asset.h"
#include "platform/data/data_checks.h"
#include "platform/data/error_sink.h"
#include "platform/data/file_kind.h"
#include "platform/data/json_kinds.h"
#include "platform/data/object_file.h"
#include "platform/data/prefab.h"
#include "platform/data/resource_loader.h"
#include "platform/data/resource_path.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

struct Entry {
    std::string path;  // resource path, without the extension
    std::string ext;
};

// Names what Walk refused. The status it gets has links followed, so not_found here means a link
// whose target does not exist, not a missing entry.
std::string KindOf(const fs::file_status& st) {
    switch (st.type()) {
        case fs::file_type::fifo:
            return "a FIFO";
        case fs::file_type::socket:
            return "a socket";
        case fs::file_type::character:
            return "a character device";
        case fs::file_type::block:
            return "a block device";
        case fs::file_type::not_found:
            return "a link to nothing";
        default:
            return "not a plain file";
    }
}

// Every file under the root but hidden ones, sorted. What cannot be read safely (a link out of
// the root, a FIFO, a device) is reported here and left out: nothing is opened to find out.
std::vector<Entry> Walk(const fs::path& root, ResourceLoader& loader) {
    std::vector<Entry> out;
    std::error_code ec;
    // Links to folders are not descended into, as follow_directory_symlink is not set. This keeps
    // the walk free of link cycles.
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        const std::string name = p.filename().string();
        std::error_code sec;
        if (name.empty() || name.front() == '.') {
            // Skipping the entry alone would still list what lies in a hidden folder, so the
            // descent is called off too.
            if (it->is_directory(sec)) it.disable_recursion_pending();
            continue;
        }
        const std::string rel = p.lexically_relative(root).generic_string();
        // Tested before status below, which would follow the link and look at a target outside the
        // root.
        if (it->is_symlink(sec) && !ResourcePath::Inside(loader.canonicalRootDir(), p)) {
            loader.Report(rel + ": a symlink that leads outside the resource root; it is not read");
            continue;
        }
        const fs::file_status st = it->status(sec);
        // A link to a folder inside the root also ends here; the files behind it are listed at
        // their real place.
        if (fs::is_directory(st)) continue;
        if (!fs::is_regular_file(st)) {
            loader.Report(rel + ": not a regular file (" + KindOf(st) + ")");
            continue;
        }
        const std::string ext = p.extension().string();
        // The extension keeps its dot: "Houses/a.png" is 12 characters, less 4 for ".png", giving
        // "Houses/a" and ".png". A name with two dots loses just the last part.
        out.push_back({rel.substr(0, rel.size() - ext.size()), ext});
    }
    // Directory order is unspecified, so sorting makes the order of the reports repeatable. With
    // equal paths the extension decides: "a.json" comes before "a.png".
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.path, a.ext) < std::tie(b.path, b.ext);
    });
    return out;
}

void RunChecks(const GameObject& root, const std::string& file, ResourceLoader& loader) {
    for (const std::string& line : DataChecks::Run(root, loader)) loader.Report(file + ": " + line);
}

// One JSON file: read once, told apart by content, then built as what it holds (counted in
// `checked`).
void CheckJson(const std::string& path, ResourceLoader& loader, ValidateSummary& checked) {
    const std::string file = path + ".json";
    Json doc;
    if (!loader.ReadJson(path, doc)) return;  // refused or malformed: already reported
    const std::string held = JsonKinds::Classify(doc);
    // rfind with position 0 tests the start alone: "Scenes/Main" is a scene, while
    // "Houses/Scenes/A" counts as a template. Both have the same content format, so the folder
    // tells them apart.
    const bool scene = held == "template" && path.rfind("Scenes/", 0) == 0;
    ++(scene ? checked.scenes : held == "template" ? checked.templates : checked.dataAssets);
    if (held == "template") {
        if (scene) {
            // The tree is built but not adopted into a Scene, unlike in SceneLoader::Load, so no
            // creation hook runs; it is dropped at the end of this block.
            ObjectTree tree = ObjectFile::Build(doc, file, &loader);
            for (auto& root : tree.roots) RunChecks(*root, file, loader);
        } else if (auto prefab = loader.Load<Prefab>(path); prefab && prefab->root) {
            RunChecks(*prefab->root, file, loader);
        }
    } else if (const DataAssetType* type = held.empty() ? nullptr : DataAssetTypes::Find(held)) {
        // The returned asset is not needed: the load is done for the errors it reports.
        loader.Load(path, type->type);
    } else if (!held.empty()) {
        loader.Report(file + ": /type: unknown data asset type \"" + held + "\"");
    } else {
        loader.Report(file + ": not a scene, template or data asset");
    }
}

}  // namespace

std::string ValidateSummary::Text() const {
    int others = 0;
    std::string byExtension;
    for (const auto& [ext, n] : otherFiles) {
        others += n;
        byExtension += (byExtension.empty() ? "" : ", ") + ext + " " + std::to_string(n);
    }
    // Picks the singular for exactly 1, so the text reads "1 scene" but "0 templates".
    auto count = [](int n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    return count(scenes, "scene", "scenes") + ", " + count(templates, "template", "templates") + ", " +
           count(dataAssets, "data asset", "data assets") + " and " +
           count(others, "other file", "other files") + (byExtension.empty() ? "" : " (" + byExtension + ")");
}

int ValidateResources(const std::filesystem::path& root, std::ostream& out,
                      const std::vector<std::string>& required, ValidateSummary* checked) {
    ValidateSummary counts;
    std::vector<std::string> lines;
    {
        std::error_code ec;
        // The error_code form also gives false for a path that cannot be examined. This early exit
        // leaves `checked` untouched.
        if (!std::filesystem::is_directory(root, ec)) {
            out << "Resource root \"" << root.generic_string() << "\" is not a folder\n";
            return 1;
        }
        LogCapture quiet;  // the problems go to out once, not echoed to stderr as well
        // Remembered before the temporary loader is made and put back at the end of the block, so
        // the caller finds its own current loader again.
        ResourceLoader* previous = ResourceLoader::Current();
        ResourceLoader loader(root);
        ErrorSink sink(loader, lines);
        const std::vector<FileKind> kinds = FileKinds::All();
        for (const Entry& e : Walk(root, loader)) {
            if (e.ext == ".json") {
                CheckJson(e.path, loader, counts);
                continue;
            }
            ++counts.otherFiles[e.ext];
            // There is no break: an extension claimed by several kinds is loaded as each of them.
            // One that no kind claims is just counted.
            for (const FileKind& kind : kinds)
                if (!kind.json &&
                    std::find(kind.extensions.begin(), kind.extensions.end(), e.ext) != kind.extensions.end())
                    loader.Load(e.path, kind.kind);
        }
        for (const std::string& scene : required) {
            std::string why;
            const fs::path file = ResourcePath::Join(loader.canonicalRootDir(), scene, ".json", &why);
            // Join gives an empty path for a refused name or one that leads outside the root; both
            // are reported like a file that is not there.
            if (file.empty() || !fs::is_regular_file(file, ec))
                loader.Report(scene + ".json: missing: the game starts from this scene");
        }
        ResourceLoader::SetCurrent(previous);
    }
    if (checked) *checked = counts;
    std::set<std::string> seen;
    int problems = 0;
    for (auto& line : lines)
        if (seen.insert(line).second) {
            out << line << '\n';
            ++problems;
        }
    return problems > 0 ? 1 : 0;
}

}  // namespace engine
