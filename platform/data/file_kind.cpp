/*
 * Answers how an asset kind is read from disk, from two sources: the table that Register fills,
 * and the JSON kinds, which JsonKinds builds anew on each request. Find asks the table first, so a
 * registered kind wins over a JSON kind of the same type.
 */
#include "platform/data/file_kind.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "platform/data/data_asset.h"
#include "platform/data/json_kinds.h"
#include "platform/data/prefab.h"

namespace engine {
namespace {
struct Table {
    std::mutex mutex;
    std::unordered_map<std::type_index, FileKind> kinds;
    std::vector<std::type_index> order;
};
Table& Get() {
    static Table t;  // function-local: kinds may register during static initialization
    return t;
}
}  // namespace

void FileKinds::Register(FileKind kind) {
    if (kind.name.empty()) kind.name = NameOf(kind.kind);
    Table& t = Get();
    std::lock_guard lock(t.mutex);
    // The order is noted once per type, so a kind registered again keeps its first place in All.
    if (!t.kinds.count(kind.kind)) t.order.push_back(kind.kind);
    t.kinds[kind.kind] = std::move(kind);
}

std::optional<FileKind> FileKinds::Find(std::type_index kind) {
    {
        Table& t = Get();
        std::lock_guard lock(t.mutex);
        if (auto it = t.kinds.find(kind); it != t.kinds.end()) return it->second;
    }
    return JsonKinds::Find(kind);
}

std::vector<FileKind> FileKinds::All() {
    std::vector<FileKind> out;
    // Templates come first, then data asset types sorted by name, then registered kinds in order
    // of first registration.
    if (auto k = JsonKinds::Find(typeid(Prefab))) out.push_back(*k);
    for (const DataAssetType* d : DataAssetTypes::All())
        if (auto k = JsonKinds::Find(d->type)) out.push_back(*k);
    Table& t = Get();
    std::lock_guard lock(t.mutex);
    for (auto& type : t.order) out.push_back(t.kinds.at(type));
    return out;
}

std::string FileKinds::NameOf(std::type_index type) {
    int status = 0;
    // The demangled text is allocated with malloc, hence the free below, which accepts null; on
    // failure the raw type name serves instead.
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : type.name();
    std::free(readable);
    if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

}  // namespace engine
