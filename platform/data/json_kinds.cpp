/*
 * Describes templates and data asset types as file kinds that share one decoder and differ in how
 * they are finished. The decoder only parses; otherKind then compares what the document holds with
 * what was asked for, and the finisher builds the asset from the same document. Both cast the
 * decoded asset to JsonDocument unchecked, so they must only be given what Decoder returned.
 * Problems inside a file are reported, and where a usable asset remains it is still returned.
 */
#include "platform/data/json_kinds.h"

#include "platform/data/data_asset.h"
#include "platform/data/file_load_context.h"
#include "platform/data/json_document.h"
#include "platform/data/object_file.h"
#include "platform/data/prefab.h"
#include "platform/data/resource_loader.h"

namespace engine {
namespace {

// What the file holds when it is a known kind other than wanted; empty otherwise (including
// files that hold nothing recognisable: their builder says what is wrong inside).
std::string OtherKind(const Json& doc, const std::string& wanted) {
    std::string held = JsonKinds::Classify(doc);
    if (held.empty() || held == wanted) return {};
    if (held == "template") return "a template";
    // A type name that is not registered counts as nothing recognisable: a misspelt type yields an
    // empty text here, and FinishDataAsset then reports it as unknown.
    return DataAssetTypes::Find(held) ? "a " + held : std::string();
}

std::shared_ptr<Asset> FinishPrefab(const Asset& decoded, const std::string& path, ResourceLoader& loader) {
    const Json& doc = static_cast<const JsonDocument&>(decoded).json;
    const std::string file = path + ".json";
    ObjectTree tree = ObjectFile::Build(doc, file, &loader);
    // Only a document without an "objects" list ends here; errors in single objects are already
    // reported, and the rest of the tree is used.
    if (!tree.parsed) return nullptr;
    if (tree.roots.size() != 1) {
        loader.Report(file + ": a template has exactly one root object, found " +
                      std::to_string(tree.roots.size()));
        return nullptr;
    }
    auto prefab = std::make_shared<Prefab>();
    prefab->root = std::move(tree.roots.front());
    // The root is named after its file, as the "(Clone)" names of its copies are read back.
    std::string fileName = path.substr(path.rfind('/') + 1);
    // ObjectFile names an object without "name" after its id, so the document itself tells whether
    // a name was written. A missing name is filled in silently; a differing one is reported and
    // replaced.
    bool named = doc["objects"][tree.rootIndices.front()].contains("name");
    if (!named) {
        prefab->root->SetName(fileName);
    } else if (prefab->root->name() != fileName) {
        loader.Report(file + ": the root object of a template is named after its file: \"" + fileName +
                      "\", not \"" + prefab->root->name() + "\"");
        prefab->root->SetName(fileName);
    }
    return prefab;
}

std::shared_ptr<Asset> FinishDataAsset(const DataAssetType& type, const Asset& decoded,
                                       const std::string& path, ResourceLoader& loader) {
    const Json& doc = static_cast<const JsonDocument&>(decoded).json;
    FileLoadContext ctx(path + ".json", &loader);
    if (!doc.is_object()) {
        ctx.Error(std::string("expected {\"type\": \"") + type.name + "\", \"fields\": {...}}, got " +
                  std::string(JsonKindName(doc)));
        return nullptr;
    }
    if (!doc.contains("type") || !doc["type"].is_string()) {
        ctx.Error("missing \"type\"");
        return nullptr;
    }
    const std::string& typeName = doc["type"].get_ref<const std::string&>();
    if (typeName != type.name) {
        LocationScope at(ctx, "type");
        ctx.Error("unknown data asset type \"" + typeName + "\"");
        return nullptr;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "type" && it.key() != "fields") {
            LocationScope at(ctx, it.key());
            ctx.Error("unknown key \"" + it.key() + "\"");
        }
    std::shared_ptr<Asset> asset = type.create();
    // This scope lasts to the end of the function, so problems found by the type's check are also
    // located under "fields".
    LocationScope at(ctx, "fields");
    // The result is not used: a field that fails is reported, and the asset is still returned.
    // Without "fields" the asset keeps its default values, and the check still runs on them.
    if (doc.contains("fields")) type.readFields(*asset, doc["fields"], ctx);
    if (type.check) type.check(*asset, ctx);
    return asset;
}

}  // namespace

FileKind::Decoder JsonKinds::Decoder() {
    return [](const std::vector<uint8_t>& bytes, std::string& error) -> std::shared_ptr<Asset> {
        auto doc = std::make_shared<JsonDocument>();
        if (!JsonDocument::Parse(bytes, doc->json, error)) return nullptr;
        return doc;
    };
}

std::string JsonKinds::Classify(const Json& doc) {
    if (!doc.is_object()) return {};
    // "objects" is tested first, so a document with both "objects" and "type" counts as a
    // template.
    if (doc.contains("objects")) return "template";
    if (doc.contains("type") && doc["type"].is_string()) return doc["type"].get<std::string>();
    return {};
}

std::optional<FileKind> JsonKinds::Find(std::type_index kind) {
    FileKind k;
    k.kind = kind;
    k.extensions = {".json"};
    k.decode = Decoder();
    k.json = true;
    k.maxBytes = FileKind::kMaxJsonBytes;
    if (kind == std::type_index(typeid(Prefab))) {
        k.name = "template";
        k.finish = FinishPrefab;
        k.otherKind = [](const Asset& d) {
            return OtherKind(static_cast<const JsonDocument&>(d).json, "template");
        };
        return k;
    }
    const DataAssetType* type = DataAssetTypes::Find(kind);
    if (!type) return std::nullopt;
    k.name = type->name;
    // The lambdas keep a pointer into the type table, so a FileKind must not be used after its
    // type's name has been registered again.
    k.otherKind = [type](const Asset& d) {
        return OtherKind(static_cast<const JsonDocument&>(d).json, type->name);
    };
    k.finish = [type](const Asset& decoded, const std::string& path, ResourceLoader& loader) {
        return FinishDataAsset(*type, decoded, path, loader);
    };
    return k;
}

}  // namespace engine
