/*
 * Holds one check per component type and runs the matching ones over an object tree, gathering
 * their problems in one list. Run keeps the table's mutex for the whole walk, so a check must not
 * call Register or Run: the mutex is not recursive.
 */
#include "platform/data/data_checks.h"

#include <mutex>
#include <unordered_map>

namespace engine {
namespace {
struct Table {
    std::mutex mutex;
    std::unordered_map<std::type_index, DataChecks::Check> checks;
};
Table& Get() {
    static Table t;  // function-local: checks register during static initialization
    return t;
}

void Walk(const GameObject& object, ResourceLoader& loader, const Table& table,
          std::vector<std::string>& problems) {
    for (const auto& c : object.Components()) {
        const Component& component = *c;
        // The lookup is by exact type: a check registered for a base class does not run for its
        // subclasses.
        if (auto it = table.checks.find(typeid(component)); it != table.checks.end())
            it->second(component, loader, problems);
    }
    for (const auto& child : object.Children()) Walk(*child, loader, table, problems);
}
}  // namespace

void DataChecks::Register(std::type_index type, Check check) {
    Table& t = Get();
    std::lock_guard lock(t.mutex);
    t.checks[type] = std::move(check);
}

std::vector<std::string> DataChecks::Run(const GameObject& root, ResourceLoader& loader) {
    std::vector<std::string> problems;
    Table& t = Get();
    std::lock_guard lock(t.mutex);
    Walk(root, loader, t, problems);
    return problems;
}

}  // namespace engine
