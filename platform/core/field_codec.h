// FieldCodec<M>: how a field of type M is read from scene data and how the references in it
// are pointed into a copied tree. Covers numbers, bools, texts, enums, vectors, colors,
// rotations, lists, object and component references ({"ref": "id"} or {"ref": "id/Type"}),
// asset references ({"asset": "Materials/Brick"}), records with a static Reflect, and events
// (lists of persistent calls). A codec that fails reports the problem to the LoadContext,
// which adds the file and JSON location, and leaves the field unchanged.
#pragma once
#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/game_object.h"
#include "platform/core/listener_event.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/value.h"

namespace engine {

using Json = nlohmann::json;

struct IdRemap {
    // Old id -> new id, in one flat list sorted by Seal(): a copy of a house maps a hundred ids,
    // and a street copies a thousand houses at start.
    std::vector<std::pair<ObjectId, ObjectId>> pairs;
    void Add(ObjectId from, ObjectId to) { pairs.emplace_back(from, to); }
    // Sorts the list; call once every pair is in, before the first lookup.
    void Seal() {
        std::sort(pairs.begin(), pairs.end(),
                  [](const auto& a, const auto& b) { return a.first.index < b.first.index; });
    }
    ObjectId operator()(ObjectId old) const {
        // Old ids are live objects, so no two share a slot index.
        auto it = std::lower_bound(pairs.begin(), pairs.end(), old.index,
                                   [](const auto& p, uint32_t index) { return p.first.index < index; });
        return it != pairs.end() && it->first == old ? it->second : old;
    }
};

// What a codec needs from the loader.
class LoadContext {
  public:
    virtual ~LoadContext() = default;
    // "id" names an object of the same file, "id/Type" a component on it. None when dangling.
    virtual Object* ResolveRef(std::string_view ref) = 0;
    // Loads the asset at path when it is of the requested kind; none otherwise.
    virtual std::shared_ptr<Asset> LoadAsset(std::string_view path, std::type_index kind) = 0;
    // Reports a problem at the current location.
    virtual void Error(std::string_view problem) = 0;

    // JSON location, kept by the codecs as they descend ("/objects/2/components/0/fields/speed").
    std::vector<std::string> location;
    std::string Location() const;
};

class LocationScope {
  public:
    LocationScope(LoadContext& ctx, std::string part) : ctx(ctx) { ctx.location.push_back(std::move(part)); }
    ~LocationScope() { ctx.location.pop_back(); }

  private:
    LoadContext& ctx;
};

std::string_view JsonKindName(const Json& j);

template <class M, class = void>
struct FieldCodec;  // no codec: a compile error names the unsupported field type

// Converting a bound argument.
template <class A>
std::optional<A> ValueAs(const Value& v) {
    if constexpr (std::is_same_v<A, bool>) {
        if (auto* b = std::get_if<bool>(&v)) return *b;
        if (auto* i = std::get_if<int>(&v)) return *i != 0;
        return std::nullopt;
    } else if constexpr (std::is_integral_v<A> || std::is_enum_v<A>) {
        if (auto* i = std::get_if<int>(&v)) return static_cast<A>(*i);
        return std::nullopt;
    } else if constexpr (std::is_floating_point_v<A>) {
        if (auto* f = std::get_if<float>(&v)) return static_cast<A>(*f);
        if (auto* i = std::get_if<int>(&v)) return static_cast<A>(*i);
        return std::nullopt;
    } else if constexpr (std::is_convertible_v<std::string, A>) {
        if (auto* s = std::get_if<std::string>(&v)) return A(*s);
        return std::nullopt;
    } else {
        return std::nullopt;
    }
}

// Reads a bound argument list (JSON numbers, bools, strings).
bool ReadValues(const Json& j, std::vector<Value>& out, LoadContext& ctx);

template <>
struct FieldCodec<bool> {
    static bool Read(const Json& j, bool& out, LoadContext& ctx);
    static void Remap(bool&, const IdRemap&) {}
};
template <>
struct FieldCodec<int> {
    static bool Read(const Json& j, int& out, LoadContext& ctx);
    static void Remap(int&, const IdRemap&) {}
};
template <>
struct FieldCodec<float> {
    static bool Read(const Json& j, float& out, LoadContext& ctx);
    static void Remap(float&, const IdRemap&) {}
};
template <>
struct FieldCodec<std::string> {
    static bool Read(const Json& j, std::string& out, LoadContext& ctx);
    static void Remap(std::string&, const IdRemap&) {}
};
template <>
struct FieldCodec<Vec2> {
    static bool Read(const Json& j, Vec2& out, LoadContext& ctx);
    static void Remap(Vec2&, const IdRemap&) {}
};
template <>
struct FieldCodec<Vec3> {
    static bool Read(const Json& j, Vec3& out, LoadContext& ctx);
    static void Remap(Vec3&, const IdRemap&) {}
};
// Colors are [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Vec4> {
    static bool Read(const Json& j, Vec4& out, LoadContext& ctx);
    static void Remap(Vec4&, const IdRemap&) {}
};
// Rotations are Euler degrees [x, y, z] or {"quaternion": [x, y, z, w]}.
template <>
struct FieldCodec<Quat> {
    static bool Read(const Json& j, Quat& out, LoadContext& ctx);
    static void Remap(Quat&, const IdRemap&) {}
};

// Enums: an integer, or a name when the enum has `EnumNames(E)` found by lookup, written beside
// the enum in one form, an array by value in value order (the count follows the names, and
// nothing outlives the call):
//     constexpr auto EnumNames(ImageType) { return std::to_array<const char*>({"Simple", "Sliced"}); }
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Read(const Json& j, E& out, LoadContext& ctx) {
        if (j.is_number_integer()) {
            out = static_cast<E>(j.get<int>());
            return true;
        }
        if constexpr (requires { EnumNames(E{}); }) {
            if (j.is_string()) {
                int i = 0;
                for (const char* n : EnumNames(E{})) {
                    if (j.get_ref<const std::string&>() == n) {
                        out = static_cast<E>(i);
                        return true;
                    }
                    ++i;
                }
                ctx.Error("unknown value \"" + j.get<std::string>() + "\"");
                return false;
            }
        }
        ctx.Error(std::string("expected an enum value, got ") + std::string(JsonKindName(j)));
        return false;
    }
    static void Remap(E&, const IdRemap&) {}
};

template <class M>
struct FieldCodec<std::vector<M>> {
    static bool Read(const Json& j, std::vector<M>& out, LoadContext& ctx) {
        if (!j.is_array()) {
            ctx.Error(std::string("expected a list, got ") + std::string(JsonKindName(j)));
            return false;
        }
        std::vector<M> items;
        items.reserve(j.size());
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) {
            LocationScope at(ctx, std::to_string(i));
            M item{};
            if (!FieldCodec<M>::Read(j[i], item, ctx)) ok = false;
            items.push_back(std::move(item));  // keep positions so indices stay meaningful
        }
        out = std::move(items);
        return ok;
    }
    static void Remap(std::vector<M>& v, const IdRemap& r) {
        for (auto& item : v) FieldCodec<M>::Remap(item, r);
    }
};

template <class T>
struct FieldCodec<Ref<T>> {
    static bool Read(const Json& j, Ref<T>& out, LoadContext& ctx) {
        if (j.is_null()) {
            out.Reset();
            return true;
        }
        if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) {
            ctx.Error("expected {\"ref\": \"id\"} or null");
            return false;
        }
        const std::string& ref = j["ref"].get_ref<const std::string&>();
        Object* found = ctx.ResolveRef(ref);
        if (!found) {
            ctx.Error("dangling reference \"" + ref + "\"");
            return false;
        }
        T* typed = dynamic_cast<T*>(found);
        if (!typed) {
            // An object reference where a component is wanted names its first such component;
            // a component reference where its object is wanted names the owner.
            if constexpr (std::is_same_v<T, GameObject>) {
                if (auto* c = dynamic_cast<Component*>(found); c && c->hasOwner()) typed = &c->gameObject();
            } else {
                if (auto* go = dynamic_cast<GameObject*>(found)) typed = go->GetComponent<T>();
            }
        }
        if (!typed) {
            ctx.Error("reference \"" + ref + "\" is not of the field's type");
            return false;
        }
        out = Ref<T>(typed);
        return true;
    }
    static void Remap(Ref<T>& ref, const IdRemap& r) { ref.SetId(r(ref.id())); }
};

template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static bool Read(const Json& j, std::shared_ptr<T>& out, LoadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        const Json* path = nullptr;
        if (j.is_string())
            path = &j;
        else if (j.is_object() && j.contains("asset") && j["asset"].is_string())
            path = &j["asset"];
        if (!path) {
            ctx.Error("expected {\"asset\": \"Folder/Name\"} or null");
            return false;
        }
        const std::string& p = path->get_ref<const std::string&>();
        auto asset = std::dynamic_pointer_cast<T>(ctx.LoadAsset(p, typeid(T)));
        if (!asset) {
            ctx.Error("no asset of the field's kind at \"" + p + "\"");
            return false;
        }
        out = std::move(asset);
        return true;
    }
    static void Remap(std::shared_ptr<T>&, const IdRemap&) {}
};

// Persistent calls: [{"target": {"ref": "id/Type"}, "operation": "Name", "args": [..]}].
bool ReadPersistentCalls(const Json& j, std::vector<PersistentCall>& out, LoadContext& ctx);
void RemapPersistentCalls(std::vector<PersistentCall>& calls, const IdRemap& r);

template <class... Args>
struct FieldCodec<ListenerEvent<Args...>> {
    static bool Read(const Json& j, ListenerEvent<Args...>& out, LoadContext& ctx) {
        std::vector<PersistentCall> calls;
        if (!ReadPersistentCalls(j, calls, ctx)) return false;
        for (auto& c : calls) out.AddPersistentCall(std::move(c));
        return true;
    }
    static void Remap(ListenerEvent<Args...>& e, const IdRemap& r) {
        RemapPersistentCalls(e.PersistentCalls(), r);
    }
};

// Records.
template <class R>
class RecordBuilder;

template <class R>
concept Reflectable = requires(RecordBuilder<R>& b) {
    R::Reflect(b);
};

struct RecordField {
    std::string name;
    std::function<bool(void*, const Json&, LoadContext&)> read;
    std::function<void(void*, const IdRemap&)> remap;
};

template <class R>
class RecordBuilder {
  public:
    template <class M>
    RecordBuilder& Field(std::string name, M R::*member) {
        fields.push_back(
            {std::move(name),
             [member](void* o, const Json& j, LoadContext& ctx) {
                 return FieldCodec<M>::Read(j, static_cast<R*>(o)->*member, ctx);
             },
             [member](void* o, const IdRemap& r) { FieldCodec<M>::Remap(static_cast<R*>(o)->*member, r); }});
        return *this;
    }
    std::vector<RecordField> fields;
};

template <class R>
const std::vector<RecordField>& RecordFields() {
    static const std::vector<RecordField> fields = [] {
        RecordBuilder<R> b;
        R::Reflect(b);
        return std::move(b.fields);
    }();
    return fields;
}

bool ReadRecord(const Json& j, void* object, const std::vector<RecordField>& fields, LoadContext& ctx);

template <Reflectable R>
struct FieldCodec<R> {
    static bool Read(const Json& j, R& out, LoadContext& ctx) {
        return ReadRecord(j, &out, RecordFields<R>(), ctx);
    }
    static void Remap(R& rec, const IdRemap& r) {
        for (auto& f : RecordFields<R>()) f.remap(&rec, r);
    }
};

}  // namespace engine
