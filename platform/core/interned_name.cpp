#include "platform/core/interned_name.h"

#include <unordered_map>

namespace engine {

namespace {
// Keyed by a view of the entry's own text, which never moves while the entry lives. Never
// destroyed: a name released during static destruction still finds its table.
std::unordered_map<std::string_view, void*>& Table() {
    static auto* table = new std::unordered_map<std::string_view, void*>;
    return *table;
}
}  // namespace

InternedName::InternedName(std::string_view text) {
    if (text.empty()) return;
    auto& table = Table();
    if (auto it = table.find(text); it != table.end()) {
        entry = static_cast<Entry*>(it->second);
        ++entry->holders;
        return;
    }
    entry = new Entry{std::string(text)};
    table.emplace(std::string_view(entry->text), entry);
}

void InternedName::Release() {
    if (!entry) return;
    if (--entry->holders == 0) {
        Table().erase(std::string_view(entry->text));
        delete entry;
    }
    entry = nullptr;
}

const std::string& InternedName::Empty() {
    static const std::string* empty = new std::string;
    return *empty;
}

size_t InternedName::DistinctCount() {
    return Table().size();
}

}  // namespace engine
