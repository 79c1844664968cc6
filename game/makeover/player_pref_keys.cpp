/*
 * Builds the run-time keys by filling the header's formats or joining its pieces. The helpers
 * check nothing: swapped indices still give a well-formed key, but another object's, as "12_1_0"
 * instead of "12_0_1", so writers and readers must pass them in the same order.
 */
#include "game/makeover/player_pref_keys.h"

#include "platform/core/number_text.h"

std::string PlayerPrefKeys::CustomizationKey(int houseId, int facadeIndex, int objectIndex) {
    return engine::Format(CustomizationKeyFormat, {engine::ToText(houseId), engine::ToText(facadeIndex),
                                                   engine::ToText(objectIndex)});
}

std::string PlayerPrefKeys::LevelHouseKey(int level) {
    return engine::Format(LevelHouseFormat, {engine::ToText(level)});
}

std::string PlayerPrefKeys::CityHouseKey(int spotIndex) {
    std::string key(CityHousePrefix);
    key += engine::ToText(spotIndex);
    key += CityHousePostfix;
    return key;
}

std::string PlayerPrefKeys::ConsumableUnitsKey(std::string_view consumableId) {
    return engine::Format(ConsumableUnitsFormat, {consumableId});
}

std::string PlayerPrefKeys::SkinKey(std::string_view objectId) {
    std::string key(objectId);
    key += SkinSuffix;
    return key;
}
