// SkinSettings: the scene-data settings of a single object skinner, kept in one record that
// both BaseSkinner (and so its subclasses) and the stand-alone ObjectSkinner derive from beside
// Component, so that the two read the same settings under the same names and neither copies
// the other. The record holds plain values and the holder by a checked handle; it owns nothing
// and has no behaviour of its own (SkinLoading has the steps that read it). The current skin is
// each skinner's own field, named differently in each (`curSkin`, `curSkinGO`), and is
// registered between the holder and the start-up flags, where scene data has always had it.
#pragma once
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/listener_event.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"

class SkinSettings {
  public:
    // Raised after every applied skin.
    engine::ListenerEvent<> OnSkinChanged;

  protected:
    // Registers the settings, the current-skin field and the operations LoadSkin and ClearSkin
    // of skinner type T, in the order scene data lists them.
    template <class T>
    static void Reflect(engine::TypeBuilder<T>& t, std::string currentSkinName,
                        engine::Ref<engine::GameObject> T::*currentSkin);

    // The start-up load runs only for a skinner that no group controls and that is set to it.
    bool LoadsStartSkin() const { return !controlledByGroup && autoLoadSavedSkin; }

    bool controlledByGroup = false;
    std::string objectID;
    std::string skinsPath;
    std::string defaultSkin;
    engine::Ref<engine::Transform> skinHolder;
    bool autoLoadSavedSkin = false;
    // Declared for scene data; the start-up load is always asynchronous.
    bool autoLoadSavedSkinImmediately = false;

  private:
    // A setting as a member of the skinner type T, the form the registry binds.
    template <class T, class M>
    static M T::*Of(M SkinSettings::*setting) {
        return setting;
    }
};

template <class T>
void SkinSettings::Reflect(engine::TypeBuilder<T>& t, std::string currentSkinName,
                           engine::Ref<engine::GameObject> T::*currentSkin) {
    t.Event("OnSkinChanged", Of<T>(&SkinSettings::OnSkinChanged))
        .Field("controlledByGroup", Of<T>(&SkinSettings::controlledByGroup))
        .Field("objectID", Of<T>(&SkinSettings::objectID))
        .Field("skinsPath", Of<T>(&SkinSettings::skinsPath))
        .Field("defaultSkin", Of<T>(&SkinSettings::defaultSkin))
        .Field("skinHolder", Of<T>(&SkinSettings::skinHolder))
        .Field(std::move(currentSkinName), currentSkin)
        .Field("autoLoadSavedSkin", Of<T>(&SkinSettings::autoLoadSavedSkin))
        .Field("autoLoadSavedSkinImmediately", Of<T>(&SkinSettings::autoLoadSavedSkinImmediately))
        .Operation("LoadSkin", &T::LoadSkin)
        .Operation("ClearSkin", &T::ClearSkin);
}
