// LevelFlow: what the level's house, its facades and the camera tell the level flow and ask of
// it. LevelManager is the one level flow; the pieces below it reach it through this interface,
// which knows none of them, so none of them depends on the level flow itself. Each report is an
// operation: the flow raises its own events from it.
#pragma once
#include "platform/core/component.h"
#include "platform/core/object.h"

class CustomizableObject;
class Facade;
namespace ZUtilities {
class ZCameraView;
}

class LevelFlow : public engine::Component {
  public:
    // The scene's level flow; none before it is created and once it is destroyed.
    static inline engine::Ref<LevelFlow> Instance;

    // The house has spawned and its facades can begin.
    virtual void ReportHouseActivated() = 0;
    // Facade `facadeIndex` became active; its last object was bought.
    virtual void ReportFacadeActivated(int facadeIndex) = 0;
    virtual void ReportFacadeCompleted(int facadeIndex) = 0;
    // Called by the active facade: selects `obj` and fills the panel with its customizations.
    virtual void SetCurrentActiveObject(CustomizableObject* obj, int objIndex) = 0;
    // True (and the facade remembered) while the street shows: the facade activates on the way
    // back to the paint view instead of framing an object and offering its choices in the city.
    virtual bool DefersActivation(Facade* facade) = 0;
    // The view framing the object waiting to be bought; none when no object waits.
    virtual ZUtilities::ZCameraView* SelectedObjectView() const = 0;
};
