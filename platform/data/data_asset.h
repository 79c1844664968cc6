// Data assets: small JSON files that load into an engine::Asset subclass,
//   {"type": "Customization", "fields": {"Price": 150, "Material": {"asset": "Materials/Brick"}}}
// A type joins by deriving engine::Asset, giving itself
//   static void Reflect(engine::RecordBuilder<Type>& r) { r.Field("Price", &Type::Price); ... }
// and writing TINTTOWN_DATA_ASSET(Type); in its .cpp. The name the files use is the class name
// without namespace. The resource loader then loads such files when asked for that type
// (loader.Load<Type>("Customizations/Door_Red")); the loaded asset is shared and read-only.
// A type whose values have rules beyond their kinds (a price that is never negative) adds
//   void CheckLoaded(engine::LoadContext& ctx);
// called after the fields are read: it reports each broken rule through ctx and puts a usable
// value in its place, so that validation and the game see the same problem.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/field_codec.h"
#include "platform/core/registry.h"

namespace engine {

struct DataAssetType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::shared_ptr<Asset>()> create;
    // Reads the "fields" object into an asset made by create; false after reporting to ctx.
    std::function<bool(Asset& asset, const Json& fields, LoadContext& ctx)> readFields;
    // The type's CheckLoaded, when it has one; empty otherwise.
    std::function<void(Asset& asset, LoadContext& ctx)> check;
};

// The table of data asset types, filled by TINTTOWN_DATA_ASSET at static initialization.
class DataAssetTypes {
  public:
    static const DataAssetType* Find(std::string_view name);
    static const DataAssetType* Find(std::type_index type);
    static std::vector<const DataAssetType*> All();
    // Namespaces are dropped from the name; a second registration of a name replaces the first.
    static void Add(DataAssetType type);
};

namespace detail {
template <class T>
struct DataAssetRegistrar {
    static_assert(std::is_base_of_v<Asset, T>, "a data asset type derives engine::Asset");
    static_assert(std::is_default_constructible_v<T>, "a data asset type needs a default constructor");
    explicit DataAssetRegistrar(const char* name) {
        DataAssetType t;
        t.name = name;
        t.type = typeid(T);
        t.create = [] { return std::shared_ptr<Asset>(std::make_shared<T>()); };
        t.readFields = [](Asset& asset, const Json& fields, LoadContext& ctx) {
            if constexpr (Reflectable<T>) {
                return ReadRecord(fields, &static_cast<T&>(asset), RecordFields<T>(), ctx);
            } else {
                static const std::vector<RecordField> none;
                return ReadRecord(fields, &static_cast<T&>(asset), none, ctx);
            }
        };
        if constexpr (requires(T & a, LoadContext & c) { a.CheckLoaded(c); })
            t.check = [](Asset& asset, LoadContext& ctx) { static_cast<T&>(asset).CheckLoaded(ctx); };
        DataAssetTypes::Add(std::move(t));
    }
};
}  // namespace detail

// Registers a data asset type under its plain class name.
#define TINTTOWN_DATA_ASSET(Type)                                                                           \
    static const ::engine::detail::DataAssetRegistrar<Type> TINTTOWN_CONCAT(tinttownDataAsset_, __LINE__) { \
#Type                                                                                               \
    }

}  // namespace engine
