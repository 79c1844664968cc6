/*
 * Keeps the process-wide tables of component types and answers lookups by plain name or by C++
 * type. Registrars fill them through Add and SetBase; since a derived type may register before its
 * base, base links wait in a pending list that later registrations and lookups settle. Member
 * searches then climb those links from a type to its bases. Creating components, naming them in
 * error lines and invoking operations by name all build on the same tables.
 */
#include "platform/core/registry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <unordered_map>

#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/hook_scope.h"
#include "platform/core/log.h"

namespace engine {
namespace {
// byName owns the entries, and byType and the base links only point at them. The transparent
// comparator lets a string_view search byName without building a string.
struct Tables {
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    std::vector<std::pair<std::type_index, std::type_index>> pendingBases;
};
// A function-local static is built on first use, so registrars running during static
// initialization find it ready whatever the file order.
Tables& Get() {
    static Tables t;
    return t;
}
// Links each pair whose two types are both registered and keeps the rest for a later call.
void ResolveBases() {
    Tables& t = Get();
    if (t.pendingBases.empty()) return;
    std::vector<std::pair<std::type_index, std::type_index>> left;
    for (auto& [d, b] : t.pendingBases) {
        auto di = t.byType.find(d);
        auto bi = t.byType.find(b);
        if (di != t.byType.end() && bi != t.byType.end())
            di->second->base = bi->second;
        else
            left.push_back({d, b});
    }
    t.pendingBases = std::move(left);
}
}  // namespace

// The nearest type wins: a field declared here hides one of the same name in a base. The pointer
// leads into the fields vector, so adding fields can invalidate it.
const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& o : t->operations)
            if (o.name == n) return &o;
    return nullptr;
}

const EventInfo* TypeInfo::FindEvent(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& e : t->events)
            if (e.name == n) return &e;
    return nullptr;
}

// Compares entry addresses, not names; a type counts as itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

TypeInfo& Registry::Add(std::string name, std::type_index type) {
    // Namespaces are not part of the name scene data uses.
    if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    Tables& t = Get();
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    TypeInfo* raw = info.get();
    t.byName[name] = std::move(info);
    t.byType[type] = raw;
    // This type may be the base an earlier registration is waiting for.
    ResolveBases();
    return *raw;
}

void Registry::SetBase(std::type_index derived, std::type_index base) {
    Get().pendingBases.push_back({derived, base});
    ResolveBases();
}

const TypeInfo* Registry::Find(std::string_view name) {
    ResolveBases();
    auto& m = Get().byName;
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::Find(std::type_index type) {
    ResolveBases();
    auto& m = Get().byType;
    auto it = m.find(type);
    return it == m.end() ? nullptr : it->second;
}

// Null when the type has no factory. Setting the type here spares TypeOf the lookup by dynamic
// type.
std::unique_ptr<Component> Registry::Create(const TypeInfo& type) {
    if (!type.create) return nullptr;
    auto c = type.create();
    c->type = &type;
    return c;
}

// Sorted by name, following the map's order.
std::vector<const TypeInfo*> Registry::All() {
    ResolveBases();
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : Get().byName) out.push_back(t.get());
    return out;
}

const TypeInfo* Registry::TypeOf(const Component& c) {
    if (c.type) return c.type;
    return Find(std::type_index(typeid(c)));
}

std::string TypeName(const Component& c) {
    if (const TypeInfo* t = Registry::TypeOf(c)) return t->name;
    int status = 0;
    // The demangled text is allocated with malloc, hence the free below, which also accepts null.
    char* readable = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : typeid(c).name();
    std::free(readable);
    if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

std::string ErrorPrefix(const Component& c) {
    // Settings checks may run before the component is attached: no object to name then.
    return TypeName(c) + " on " +
           (c.hasOwner() ? "'" + c.gameObject().name() + "'" : std::string("no object")) + ": ";
}

bool InvokeOperation(Component& target, std::string_view operation, const std::vector<Value>& args) {
    const TypeInfo* type = Registry::TypeOf(target);
    const OperationInfo* op = type ? type->FindOperation(operation) : nullptr;
    if (!op)
        return Fail(target,
                    "no operation '" + std::string(operation) + "' on this type" +
                        (type ? std::string() : std::string(" (it is not registered)")),
                    false);
    // Held through the call and its error report, so the object is not freed under its own code.
    const HookScope hook(target.hasOwner() ? &target.gameObject() : nullptr);
    // False here means the argument count or a conversion failed, before the operation ran; its
    // own return value is dropped.
    if (!op->call(target, args)) return Fail(target, "wrong arguments for " + std::string(operation), false);
    return true;
}

}  // namespace engine
