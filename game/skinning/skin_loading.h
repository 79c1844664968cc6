// SkinLoading: the steps the object skinners share, written once: where the skin goes, the
// start skin, LoadSkin's immediate or asynchronous path and the asynchronous loading routine of
// a skin named by the skinner (BaseSkinner for its subclasses, ObjectSkinner, GroupObjectSkinner,
// each reading its own fields: skinsPath, skinHolder, objectID, defaultSkin), plus the load
// request and the same-skin test that the group skinners use as well.
//
// The templates reach into the skinner they are given, which names SkinLoading a friend; a
// routine gets the skinner by pointer, which stays valid because a routine stops with its
// owner. Error lines begin with engine::ErrorPrefix of the skinner; "No need to load the skin
// again." and "Couldn't load the skin." are information and error lines the game defines.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "game/skinning/skin_names.h"
#include "platform/core/asset.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"
#include "platform/data/data_checks.h"
#include "platform/data/prefab.h"
#include "platform/data/resource_loader.h"
#include "platform/data/resource_request.h"

// What a skinner shows: an applied asset (material, texture) or a model instance.
struct ShownSkin {
    std::shared_ptr<engine::Asset> asset;
    engine::Ref<engine::GameObject> instance;
    explicit operator bool() const { return asset || instance; }
    // The asset's name, or the instance's name (the skin name once shortened); empty for none.
    std::string name() const;
};

class SkinLoading {
  public:
    SkinLoading() = delete;

    static constexpr const char* kSameSkin = "No need to load the skin again.";
    static constexpr const char* kLoadFailed = "Couldn't load the skin.";

    // Where the skin goes: the skinner's skinHolder, or its own object when that is empty.
    template <class Skinner>
    static engine::Transform& Holder(const Skinner& skinner) {
        if (engine::Transform* h = skinner.skinHolder.get()) return *h;
        return skinner.transform();
    }

    // The start skin: the name saved under objectID + "_SKIN", else defaultSkin.
    template <class Skinner>
    static std::string StartSkin(const Skinner& skinner) {
        return SkinNames::SavedOrDefault(skinner.objectID, skinner.defaultSkin, skinner);
    }

    // LoadSkin of a single skinner. A name that is not plain is refused. Immediate: load
    // skinsPath/skinName of `kind` now and apply it (none when missing). Otherwise start the
    // skinner's loading routine.
    template <class Skinner>
    static void Load(Skinner& skinner, std::string skinName, bool immediate, std::type_index kind) {
        if (!SkinNames::IsPlain(skinName, skinner)) return;
        if (!immediate) {
            skinner.StartRoutine(skinner.LoadingSkin(std::move(skinName)));
        } else if (engine::ResourceLoader* loader = Loader(skinner)) {
            skinner.ApplySkin(loader->Load(SkinNames::PathOf(skinner.skinsPath, skinName), kind));
        }
    }

    // The loading routine of a skin named by the skinner: skips the skin already shown, loads
    // skinsPath/skinName of `kind` asynchronously and hands the asset (none when missing) to the
    // skinner's ApplySkin. While the load is not done it waits a frame at a time, so a request
    // that is done when made (an asset already cached) is applied at once, in the first step.
    template <class Skinner>
    static engine::FrameRoutine Loading(Skinner* skinner, ShownSkin shown, std::string skinName,
                                        std::type_index kind) {
        if (IsShown(shown, skinName)) co_return;
        auto request = Request(*skinner, SkinNames::PathOf(skinner->skinsPath, skinName), kind);
        if (!request) co_return;
        co_await *request;  // a cached load goes on at once
        skinner->ApplySkin(request->asset());
    }

    // The data check of a model skinner: its defaultSkin (the start skin when nothing is saved)
    // must name a model template under skinsPath. An empty defaultSkin names nothing. One line
    // per problem, starting with engine::ErrorPrefix of the skinner.
    template <class Skinner>
    static void CheckDefaultModel(const Skinner& skinner, const engine::ResourceLoader& loader,
                                  std::vector<std::string>& problems) {
        if (skinner.defaultSkin.empty()) return;
        const std::string who = engine::ErrorPrefix(skinner) + "defaultSkin \"" + skinner.defaultSkin + "\" ";
        if (std::string why = SkinNames::Problem(skinner.defaultSkin); !why.empty()) {
            problems.push_back(who + "is refused: " + why);
            return;
        }
        const std::string path = SkinNames::PathOf(skinner.skinsPath, skinner.defaultSkin);
        if (!loader.Exists(path, typeid(engine::Prefab)))
            problems.push_back(who + "names no skin model: " + path + ".json is missing");
    }
    // Registers CheckDefaultModel as the data check of Skinner.
    template <class Skinner>
    static bool RegisterModelCheck() {
        engine::DataChecks::Register(typeid(Skinner),
                                     [](const engine::Component& c, engine::ResourceLoader& loader,
                                        std::vector<std::string>& problems) {
                                         CheckDefaultModel(static_cast<const Skinner&>(c), loader, problems);
                                     });
        return true;
    }

    // True, with the line "No need to load the skin again.", when `shown` is named skinName.
    static bool IsShown(const ShownSkin& shown, std::string_view skinName);
    // Starts loading `path` as `kind`; none, with an error line, when there is no resource loader.
    static std::shared_ptr<engine::ResourceRequest> Request(const engine::Component& skinner,
                                                            std::string_view path, std::type_index kind);

  private:
    // The current resource loader; none, with an error line, when there is none.
    static engine::ResourceLoader* Loader(const engine::Component& skinner);
};
