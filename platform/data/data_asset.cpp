/*
 * Keeps one process-wide table of data asset types: byName owns the entries, and byType points
 * into them. Add, both Find overloads and All lock the table's mutex, but the pointers they hand
 * out are used after it is released. Such a pointer stays valid until a type of the same name is
 * added again.
 */
#include "platform/data/data_asset.h"

#include <map>
#include <mutex>
#include <unordered_map>

namespace engine {
namespace {
struct Table {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<DataAssetType>, std::less<>> byName;
    std::unordered_map<std::type_index, DataAssetType*> byType;
};
Table& Get() {
    static Table t;  // function-local: registrations run during static initialization
    return t;
}
}  // namespace

void DataAssetTypes::Add(DataAssetType type) {
    if (auto pos = type.name.rfind("::"); pos != std::string::npos) type.name = type.name.substr(pos + 2);
    Table& t = Get();
    std::lock_guard lock(t.mutex);
    auto entry = std::make_unique<DataAssetType>(std::move(type));
    DataAssetType* raw = entry.get();
    // The old entry is destroyed when byName is overwritten below, so its byType pointer goes
    // first. Erasing before the insert also keeps the new pointer when both have the same type.
    if (auto old = t.byName.find(raw->name); old != t.byName.end()) t.byType.erase(old->second->type);
    t.byType[raw->type] = raw;
    t.byName[raw->name] = std::move(entry);
}

const DataAssetType* DataAssetTypes::Find(std::string_view name) {
    Table& t = Get();
    std::lock_guard lock(t.mutex);
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : it->second.get();
}

const DataAssetType* DataAssetTypes::Find(std::type_index type) {
    Table& t = Get();
    std::lock_guard lock(t.mutex);
    auto it = t.byType.find(type);
    return it == t.byType.end() ? nullptr : it->second;
}

std::vector<const DataAssetType*> DataAssetTypes::All() {
    Table& t = Get();
    std::lock_guard lock(t.mutex);
    std::vector<const DataAssetType*> out;
    for (auto& [n, e] : t.byName) out.push_back(e.get());
    return out;
}

}  // namespace engine
