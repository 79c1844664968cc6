// FieldText<M>: what kind of value a registered field holds and how its current value reads as
// one line of text, for tools that show a running scene (the inspector). The opposite way goes
// through the field's codec: a tool turns edited text into the JSON the scene files use and
// hands it to FieldInfo::read, so an edit is checked exactly like scene data.
// Numbers use engine::ToText; vectors read "x, y, z"; a color "r, g, b, a"; a rotation its
// Euler degrees "x, y, z"; an enum its name when the enum has EnumNames. A type without a
// specialization shows as kind Other with no text, so a new field type never breaks the build.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/field_codec.h"
#include "platform/core/math.h"
#include "platform/core/number_text.h"
#include "platform/core/object.h"

namespace engine {

enum class FieldKind {
    Bool,
    Int,
    Float,
    Text,
    Enum,
    Vector2,
    Vector3,
    Color,
    Rotation,
    List,
    Reference,
    Asset,
    Record,
    Event,
    Other
};

// "bool", "int", "float", "text", "enum", "vec2", "vec3", "color", "rotation", "list", "ref",
// "asset", "record", "event", "other".
const char* FieldKindName(FieldKind kind);
// Whether text typed by a person can stand for such a value (references, assets, lists,
// records and events cannot).
bool FieldKindEditable(FieldKind kind);
std::string VectorText(const float* values, int count);
// The object a handle names, "none" once it is gone.
std::string ReferenceText(const Object* target);

template <class M, class = void>
struct FieldText {
    static constexpr FieldKind kind = FieldKind::Other;
    static std::string Show(const M&) { return {}; }
};

template <>
struct FieldText<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static std::string Show(bool v) { return v ? "true" : "false"; }
};
template <>
struct FieldText<int> {
    static constexpr FieldKind kind = FieldKind::Int;
    static std::string Show(int v) { return ToText(v); }
};
template <>
struct FieldText<float> {
    static constexpr FieldKind kind = FieldKind::Float;
    static std::string Show(float v) { return ToText(v); }
};
template <>
struct FieldText<std::string> {
    static constexpr FieldKind kind = FieldKind::Text;
    static std::string Show(const std::string& v) { return v; }
};
template <>
struct FieldText<Vec2> {
    static constexpr FieldKind kind = FieldKind::Vector2;
    static std::string Show(const Vec2& v) { return VectorText(&v.x, 2); }
};
template <>
struct FieldText<Vec3> {
    static constexpr FieldKind kind = FieldKind::Vector3;
    static std::string Show(const Vec3& v) { return VectorText(&v.x, 3); }
};
template <>
struct FieldText<Vec4> {
    static constexpr FieldKind kind = FieldKind::Color;
    static std::string Show(const Vec4& v) { return VectorText(&v.x, 4); }
};
template <>
struct FieldText<Quat> {
    static constexpr FieldKind kind = FieldKind::Rotation;
    static std::string Show(const Quat& q) {
        Vec3 e = EulerAngles(q);
        return VectorText(&e.x, 3);
    }
};

template <class E>
struct FieldText<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr FieldKind kind = FieldKind::Enum;
    static std::string Show(E v) {
        const int i = static_cast<int>(v);
        if constexpr (requires { EnumNames(E{}); }) {
            int at = 0;
            for (const char* n : EnumNames(E{}))
                if (at++ == i) return n;
        }
        return ToText(i);
    }
    static std::vector<std::string> Choices() {
        std::vector<std::string> out;
        if constexpr (requires { EnumNames(E{}); }) {
            for (const char* n : EnumNames(E{})) out.emplace_back(n);
        }
        return out;
    }
};

template <class M>
struct FieldText<std::vector<M>> {
    static constexpr FieldKind kind = FieldKind::List;
    static std::string Show(const std::vector<M>& v) {
        return ToText(static_cast<int>(v.size())) + (v.size() == 1 ? " item" : " items");
    }
};

template <class M>
struct FieldText<std::optional<M>> {
    static constexpr FieldKind kind = FieldKind::Other;
    static std::string Show(const std::optional<M>& v) { return v ? FieldText<M>::Show(*v) : "none"; }
};

template <class T>
struct FieldText<Ref<T>> {
    static constexpr FieldKind kind = FieldKind::Reference;
    static std::string Show(const Ref<T>& r) { return ReferenceText(r.get()); }
};

template <class T>
struct FieldText<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static constexpr FieldKind kind = FieldKind::Asset;
    static std::string Show(const std::shared_ptr<T>& a) { return a ? a->path : "none"; }
};

template <class... Args>
struct FieldText<ListenerEvent<Args...>> {
    static constexpr FieldKind kind = FieldKind::Event;
    static std::string Show(const ListenerEvent<Args...>& e) {
        const size_t n = e.PersistentCalls().size();
        return ToText(static_cast<int>(n)) + (n == 1 ? " bound call" : " bound calls");
    }
};

template <Reflectable R>
struct FieldText<R> {
    static constexpr FieldKind kind = FieldKind::Record;
    static std::string Show(const R&) {
        return ToText(static_cast<int>(RecordFields<R>().size())) + " fields";
    }
};

}  // namespace engine
