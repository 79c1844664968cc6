// Registry: every component type and data record the scene data can name. A type registers
// its name, its scene-data fields (by member pointer), its bindable operations (int, float,
// bool and string arguments) and its public events. The scene loader, UI button bindings and
// the tutorial kit's event relay look types up here and nowhere else.
//
// A component registers itself with TINTTOWN_COMPONENT(Type) in its .cpp and a static
//   static void Reflect(engine::TypeBuilder<Type>& t) { t.Field("speed", &Type::speed); ... }
// A record (a struct inside components: EasingType, FloatRange...) has
//   static void Reflect(engine::RecordBuilder<Record>& r) { r.Field("Min", &Record::Min); ... }
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_codec.h"
#include "platform/core/field_text.h"
#include "platform/core/value.h"

namespace engine {

struct FieldInfo {
    std::string name;
    // Reads the JSON value into the field; false after reporting the problem to ctx.
    std::function<bool(Component& object, const Json& json, LoadContext& ctx)> read;
    // Points references into a copied tree at the copies (Instantiate).
    std::function<void(Component& object, const IdRemap& remap)> remap;
    // For tools that show a running scene: the kind of value, its current value as one line
    // of text, and the names an enum takes.
    FieldKind kind = FieldKind::Other;
    std::function<std::string(const Component& object)> show;
    std::vector<std::string> choices;
};

struct OperationInfo {
    std::string name;
    size_t argCount = 0;
    std::function<bool(Component& target, const std::vector<Value>& args)> call;
};

struct EventInfo {
    std::string name;
    size_t argCount = 0;  // the event's arguments; the relay takes only events without
    // Adds a run-time listener that ignores the event's arguments (the event relay), removed
    // again when the returned connection goes away.
    std::function<Connection(Component& target, std::function<void()> listener)> connect;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;
    std::function<std::unique_ptr<Component>(const Component&)> clone;  // empty when not copyable
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::vector<EventInfo> events;
    size_t size = 0;  // sizeof the type: the events it declares lie inside it
    // Whether the type (or a base below Component) overrides the per-frame hooks: the scene
    // calls them only for those, so a street of a thousand houses does not visit every mesh.
    bool hasUpdate = true;
    bool hasLateUpdate = true;

    // Searches this type, then its bases.
    const FieldInfo* FindField(std::string_view n) const;
    const OperationInfo* FindOperation(std::string_view n) const;
    const EventInfo* FindEvent(std::string_view n) const;
    bool IsA(const TypeInfo& other) const;
};

class Registry {
  public:
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    template <class T>
    static const TypeInfo* Of() {
        return Find(std::type_index(typeid(T)));
    }
    // Creates a component of a registered type (its typeInfo set).
    static std::unique_ptr<Component> Create(const TypeInfo& type);
    static std::vector<const TypeInfo*> All();
    // The registered type of a component; found by its dynamic type when it was made directly.
    static const TypeInfo* TypeOf(const Component& c);

    static TypeInfo& Add(std::string name, std::type_index type);
    static void SetBase(std::type_index derived, std::type_index base);
};

// The registered type name of a component, else its C++ name without the namespaces.
std::string TypeName(const Component& c);
// The start of every error line about one component: "<Type> on '<object>': " ("<Type> on no
// object: " before it is attached).
std::string ErrorPrefix(const Component& c);

namespace detail {
// A field of this kind can hold no object id: a copy needs no remap pass over it (a street
// copies a thousand houses of a few hundred fields each at start).
template <class M>
struct HoldsNoIds
    : std::bool_constant<std::is_arithmetic_v<M> || std::is_enum_v<M> || std::is_same_v<M, std::string> ||
                         std::is_same_v<M, Vec2> || std::is_same_v<M, Vec3> || std::is_same_v<M, Vec4> ||
                         std::is_same_v<M, Quat>> {};
template <class T>
struct HoldsNoIds<std::shared_ptr<T>> : std::true_type {};  // assets, shared by path
template <class T>
struct HoldsNoIds<std::vector<T>> : HoldsNoIds<T> {};
}  // namespace detail

// A field of type M, reached on a T through `get` (which may hand out a type derived from M).
template <class T, class M, class Get>
FieldInfo MakeFieldBy(std::string name, Get get) {
    FieldInfo f;
    f.name = std::move(name);
    f.read = [get](Component& o, const Json& j, LoadContext& ctx) {
        return FieldCodec<M>::Read(j, get(static_cast<T&>(o)), ctx);
    };
    if constexpr (!detail::HoldsNoIds<M>::value)
        f.remap = [get](Component& o, const IdRemap& r) { FieldCodec<M>::Remap(get(static_cast<T&>(o)), r); };
    f.kind = FieldText<M>::kind;
    f.show = [get](const Component& o) { return FieldText<M>::Show(get(static_cast<const T&>(o))); };
    if constexpr (requires { FieldText<M>::Choices(); }) f.choices = FieldText<M>::Choices();
    return f;
}

template <class T, class M, class C>
FieldInfo MakeField(std::string name, M C::*member) {
    return MakeFieldBy<T, M>(
        std::move(name), [member](auto& t) -> auto& { return t.*member; });
}

// Builds a TypeInfo for component type T.
template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info(info) {}

    template <class M>
    TypeBuilder& Field(std::string name, M T::*member) {
        info.fields.push_back(MakeField<T, M>(std::move(name), member));
        return *this;
    }

    template <class R, class... Args>
    TypeBuilder& Operation(std::string name, R (T::*fn)(Args...)) {
        OperationInfo op;
        op.name = std::move(name);
        op.argCount = sizeof...(Args);
        op.call = [fn](Component& c, const std::vector<Value>& args) {
            auto* t = dynamic_cast<T*>(&c);
            if (!t || args.size() != sizeof...(Args)) return false;
            return CallWith<R, Args...>(*t, fn, args, std::index_sequence_for<Args...>{});
        };
        info.operations.push_back(std::move(op));
        return *this;
    }

    // A ListenerEvent member, or one of a type derived from it (an OwnedEvent).
    template <class E>
    TypeBuilder& Event(std::string name, E T::*member) {
        return AddEvent(std::move(name), member, static_cast<E*>(nullptr));
    }

    // Inherits the fields, operations and events of a registered base type.
    template <class B>
    TypeBuilder& Base() {
        Registry::SetBase(typeid(T), typeid(B));
        return *this;
    }

  private:
    // Args come from the event's ListenerEvent base.
    template <class E, class... Args>
    TypeBuilder& AddEvent(std::string name, E T::*member, ListenerEvent<Args...>*) {
        info.fields.push_back(MakeFieldBy<T, ListenerEvent<Args...>>(
            name, [member](auto& t) -> decltype(auto) { return (t.*member); }));
        EventInfo ev;
        ev.name = std::move(name);
        ev.argCount = sizeof...(Args);
        ev.connect = [member](Component& c, std::function<void()> listener) -> Connection {
            auto* t = dynamic_cast<T*>(&c);
            if (!t || !listener) return {};
            return (t->*member).AddListener([listener](Args...) { listener(); });
        };
        info.events.push_back(std::move(ev));
        return *this;
    }

    template <class R, class... Args, size_t... I>
    static bool CallWith(T& t, R (T::*fn)(Args...), const std::vector<Value>& args,
                         std::index_sequence<I...>) {
        bool ok = true;
        [[maybe_unused]] auto conv = [&ok](const Value& v, auto tag) {
            using A = std::decay_t<typename decltype(tag)::type>;
            auto r = ValueAs<A>(v);
            if (!r) ok = false;
            return r.value_or(A{});
        };
        std::tuple<std::decay_t<Args>...> values{conv(args[I], std::type_identity<Args>{})...};
        if (!ok) return false;
        (t.*fn)(std::get<I>(values)...);
        return true;
    }

    TypeInfo& info;
};

namespace detail {
template <class T>
struct ComponentRegistrar {
    explicit ComponentRegistrar(const char* name) {
        TypeInfo& info = Registry::Add(name, typeid(T));
        info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        info.size = sizeof(T);
        // &T::Update names Component's own member unless T or a base in between declares one.
        info.hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        info.hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        if constexpr (std::is_copy_constructible_v<T>) {
            info.clone = [](const Component& c) {
                return std::unique_ptr<Component>(std::make_unique<T>(static_cast<const T&>(c)));
            };
        }
        if constexpr (requires(TypeBuilder<T> & b) { T::Reflect(b); }) {
            TypeBuilder<T> b(info);
            T::Reflect(b);
        }
    }
};
}  // namespace detail

#define TINTTOWN_CONCAT2(a, b) a##b
#define TINTTOWN_CONCAT(a, b) TINTTOWN_CONCAT2(a, b)
// Registers a component type under its plain class name (namespaces dropped).
#define TINTTOWN_COMPONENT(Type)                                                                            \
    static const ::engine::detail::ComponentRegistrar<Type> TINTTOWN_CONCAT(tinttownRegistrar_, __LINE__) { \
#Type                                                                                               \
    }
// Registers under an explicit name (for types inside namespaces).
#define TINTTOWN_COMPONENT_NAMED(Type, Name)                                                                \
    static const ::engine::detail::ComponentRegistrar<Type> TINTTOWN_CONCAT(tinttownRegistrar_, __LINE__) { \
        Name                                                                                                \
    }

}  // namespace engine
