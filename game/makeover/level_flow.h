// LevelFlow: what the level's house and its facades tell the level flow and ask of it. The
// pieces below the flow call these operations; each report raises the flow's event of that
// news, to which LevelManager (the one level flow) and the scene's listeners connect, so no
// piece below knows the level manager, and the flow is the only one that raises its events.
// The one question the pieces ask (does the street show?) is answered from the state kept here,
// which LevelManager sets as the camera moves between the paint view and the street.
#pragma once
#include "platform/core/component.h"
#include "platform/core/listener_event.h"
#include "platform/core/object.h"

class CustomizableObject;
class Facade;

class LevelFlow : public engine::Component {
  public:
    // The scene's level flow; none before it is created and once it is destroyed.
    static inline engine::Ref<LevelFlow> Instance;

    // The house has spawned and its facades can begin.
    void ReportHouseActivated() { HouseActivated.Invoke(); }
    // Facade `facadeIndex` became active; its last object was bought.
    void ReportFacadeActivated(int facadeIndex) { FacadeActivated.Invoke(facadeIndex); }
    void ReportFacadeCompleted(int facadeIndex) { FacadeCompleted.Invoke(facadeIndex); }
    // Called by the active facade: `obj`, its object `objIndex`, is selected; the flow fills
    // the panel with its customizations.
    void ReportObjectSelected(CustomizableObject* obj, int objIndex) { ObjectSelected.Invoke(obj, objIndex); }
    // While the street shows a facade does not activate (it would frame an object and offer its
    // choices in the city): it reports that it waits, and the flow activates it on the way back
    // to the paint view.
    bool StreetShows() const { return cityShown; }
    void ReportActivationDeferred(Facade* facade) { ActivationDeferred.Invoke(facade); }

    // A facade became active, a facade's last object was bought (both with the facade index).
    engine::OwnedEvent<LevelFlow, int> FacadeActivated;
    engine::OwnedEvent<LevelFlow, int> FacadeCompleted;
    engine::OwnedEvent<LevelFlow> HouseActivated;
    engine::OwnedEvent<LevelFlow, CustomizableObject*, int> ObjectSelected;
    engine::OwnedEvent<LevelFlow, Facade*> ActivationDeferred;

  protected:
    bool cityShown = false;  // set by the level flow as the camera moves
};
