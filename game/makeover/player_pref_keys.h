// PlayerPrefKeys: every key text the game stores progress under in the preference store, in one
// place so that writers and readers cannot drift apart. Fixed keys are constants; keys built at
// run time have their format here and a helper that builds them. Integers in keys are written
// in plain decimal ("-" for negatives, no leading zeros). Holds no state.
#pragma once
#include <string>
#include <string_view>

class PlayerPrefKeys {
  public:
    PlayerPrefKeys() = delete;

    static constexpr std::string_view CurrentLevel = "CURRENT_LEVEL";
    static constexpr std::string_view TutorialShown = "TUTORIAL_SHOWN";
    static constexpr std::string_view CityTotalSpots = "CITY_TOTAL_SPOTS";
    static constexpr std::string_view CityOccupiedSpots = "CITY_OCCUPIED_SPOTS";
    static constexpr std::string_view CityHousePrefix = "SPOT_";
    static constexpr std::string_view CityHousePostfix = "HOUSE";
    static constexpr std::string_view ApplicationQuitPauseTime = "APPLICATION_QUIT_PAUSE_TIME";
    // An addition to the saved keys: 1 while the background music plays, 0 once the player
    // turned it off; missing means on. (The sound-effect mute lasts for the session only.)
    static constexpr std::string_view MusicEnabled = "MUSIC_ENABLED";

    // An addition to the saved keys: the house template a level was started on ("House_1"), so
    // that a level in progress keeps its house when the templates grow in number.
    static constexpr std::string_view LevelHouseFormat = "LEVEL_{0}_HOUSE";
    // House id, facade index and object index: the chosen customization of one object.
    static constexpr std::string_view CustomizationKeyFormat = "{0}_{1}_{2}";
    // The stored balance of a consumable, by its id.
    static constexpr std::string_view ConsumableUnitsFormat = "CONSUMABLE_{0}_UNITS";
    // Appended to an object skinner's id for its saved start skin.
    static constexpr std::string_view SkinSuffix = "_SKIN";

    // "12_0_1" for house 12, facade 0, object 1.
    static std::string CustomizationKey(int houseId, int facadeIndex, int objectIndex);
    // "LEVEL_7_HOUSE" for level 7.
    static std::string LevelHouseKey(int level);
    // "SPOT_0HOUSE" for spot 0.
    static std::string CityHouseKey(int spotIndex);
    // "CONSUMABLE_coins_UNITS" for "coins".
    static std::string ConsumableUnitsKey(std::string_view consumableId);
    static std::string SkinKey(std::string_view objectId);
};
