// House: the root component of a house template, created by the level flow for the level's
// house and by the city for its copies. It holds the facades in play order and the progress of
// the house: the current facade, whether every facade is done, and the house value (the sum of
// the chosen customizations' values, plus what the city adds for upgrades). It turns the house
// to face the camera with the current facade and plays the spawn animation of its objects and
// decorations, reporting to the level flow (LevelFlow) at its end. It owns nothing; facades,
// decorations and upgrade models are objects of its own template tree.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/makeover/facade.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"

class House : public engine::Component {
  public:
    // A turn to another facade waits this long (the camera frames the whole house) before it moves.
    static constexpr float kWaitBeforeTurning = 1.5f;

    // The house id keys its saved choices; every facade restores its own in list order.
    void Initialize(int id);
    // A house without facades cannot be played: one line (validate and Initialize say it).
    void CheckFacades(std::vector<std::string>& problems) const;
    void SpawnWithAnimation();
    // Turns to the current facade, then activates it; returns it, or none (complete house, or
    // no current facade), with a log line.
    Facade* ActivateNextFacade();
    void SetCurrFacade(int facadeIndex, bool loading);
    // Marks the house complete once and adds every facade's value to the house value.
    void FullyCustomized();
    void DeleteHousePrefs();
    // Read on a template, without building a copy: the value Initialize(id) gives a copy (its
    // stored choices' values once every object of the last facade has one, else 0), and the
    // deletion DeleteHousePrefs does for a copy of that id. A street of thousands of stored
    // houses knows every value at once this way while it builds the copies over frames.
    float StoredValue(int id) const;
    void DeleteStoredPrefs(int id) const;
    bool IsLastFacade(int facadeIndex) const { return facadeIndex + 1 == FacadeCount(); }

    bool IsCustomized() const { return isCustomized; }
    int GetID() const { return houseID; }
    // The id of a copy of an initialized house (its choices are those of the house it copies).
    void SetID(int id) { houseID = id; }
    float GetHouseValue() const { return houseValue; }
    void SetHouseValue(float value) { houseValue = value; }
    Facade* GetCurrFacade() const { return currActiveFacade.get(); }
    int GetCurrFacadeIndex() const { return currActiveFacadeIndex; }
    Facade* GetFacade(int facadeIndex) const;
    int GetFacadeIndex(const Facade* facade) const;
    std::vector<Facade*> GetFacades() const;
    const std::vector<engine::Ref<engine::GameObject>>& GetUpgrades() const { return upgrades; }
    int FacadeCount() const { return static_cast<int>(facades.size()); }
    // The template the house was created from: the object's name without the 7-character
    // suffix the engine adds to copies ("House_3(Clone)" -> "House_3").
    std::string GetName() const;

    engine::FrameRoutine C_RotateHouse(int targetIndex, std::function<void()> onRotationComplete);
    engine::FrameRoutine C_SpawningStaticObjects();

    static void Reflect(engine::TypeBuilder<House>& t);

    // Set by the template.
    std::vector<engine::Ref<Facade>> facades;
    std::vector<engine::Ref<engine::Transform>> spawnedStaticObjectsByScale;
    std::vector<engine::Ref<engine::GameObject>> upgrades;
    float facadeTransitionDuration = 1.5f;

  private:
    engine::Ref<Facade> currActiveFacade;
    int currActiveFacadeIndex = 0;
    bool isCustomized = false;
    float houseValue = 0;
    int houseID = 0;
    bool loadedFacade = false;
};
