#include "platform/data/validate.h"

#include <set>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/data/error_sink.h"
#include "platform/data/file_kind.h"
#include "platform/data/object_file.h"
#include "platform/data/prefab.h"
#include "platform/data/resource_loader.h"

namespace engine {

int ValidateResources(const std::filesystem::path& root, std::ostream& out) {
    std::vector<std::string> lines;
    {
        std::error_code ec;
        if (!std::filesystem::is_directory(root, ec)) {
            out << "Resource root \"" << root.generic_string() << "\" is not a folder\n";
            return 1;
        }
        LogCapture quiet;  // the problems go to out once, not echoed to stderr as well
        ResourceLoader* previous = ResourceLoader::Current();
        ResourceLoader loader(root);
        ErrorSink sink(loader, lines);
        for (const std::string& scene : loader.ListScenes()) {
            Json doc;
            if (loader.ReadJson(scene, doc)) ObjectFile::Build(doc, scene, &loader);
        }
        // Every file of every kind; JSON kinds are listed by content, so a file that is no
        // known kind is checked on its own below.
        std::set<std::string> jsonSeen;
        for (const FileKind& kind : FileKinds::All())
            for (const std::string& path : loader.List(kind.kind)) {
                loader.Load(path, kind.kind);
                if (kind.json) jsonSeen.insert(path);
            }
        std::vector<std::string> scenes = loader.ListScenes();
        jsonSeen.insert(scenes.begin(), scenes.end());
        std::error_code walk;
        for (auto it = std::filesystem::recursive_directory_iterator(root, walk);
             !walk && it != std::filesystem::recursive_directory_iterator(); it.increment(walk)) {
            std::string name = it->path().filename().string();
            if (!name.empty() && name.front() == '.') {
                if (it->is_directory(walk)) it.disable_recursion_pending();
                continue;
            }
            if (it->path().extension() != ".json" || !it->is_regular_file(walk)) continue;
            std::string rel = it->path().lexically_relative(root).generic_string();
            std::string path = rel.substr(0, rel.size() - 5);
            if (jsonSeen.count(path)) continue;
            Json doc;
            if (!loader.ReadJson(path, doc)) continue;  // malformed or refused: already reported
            if (doc.is_object() && doc.contains("type") && doc["type"].is_string())
                loader.Report(path + ": /type: unknown data asset type \"" + doc["type"].get<std::string>() +
                              "\"");
            else
                loader.Report(path + ": not a scene, template or data asset");
        }
        ResourceLoader::SetCurrent(previous);
    }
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
