// GroupObjectSkinner: puts one model skin on several ObjectSkinners at once. It loads the
// template `skinsPath` + "/" + name asynchronously and hands it to every skinner of its list, in
// order; each places its own instance and raises its own event, then the group raises its event
// once. The first skinner is the reference for the current skin. Before the first frame it may
// load its start skin (`objectID` + "_SKIN", or `defaultSkin`). Skin names that could step out of
// the folder are refused with an error line. It refers to the skinners by checked handles.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/skinning/object_skinner.h"
#include "platform/core/component.h"
#include "platform/core/listener_event.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"

class GroupObjectSkinner : public engine::Component {
  public:
    // Raised once after a skin was passed to all the skinners.
    engine::ListenerEvent<> OnSkinChanged;

    void Start() override;

    // Starts the loading routine (always asynchronous).
    void LoadSkin(std::string skinName);
    // The first skinner's model instance, or none.
    engine::GameObject* CurrentSkin() const;

    static void Reflect(engine::TypeBuilder<GroupObjectSkinner>& t);

  private:
    friend class SkinLoading;

    engine::FrameRoutine LoadingSkin(std::string skinName);
    // Gives the template `model` to every skinner of the list, then raises the event; none is
    // refused with "Couldn't load the skin." and changes nothing.
    void ApplySkin(std::shared_ptr<engine::Asset> model);

    std::vector<engine::Ref<ObjectSkinner>> objectSkinners;
    std::string objectID;
    std::string skinsPath;
    std::string defaultSkin;
    bool autoLoadSavedSkin = false;
};
