// A street of stored city houses, written into a store the way the game leaves it after that
// many completed levels. The houses follow the game's own order: level L is played on the
// template Scenes/Main's LevelManager names for it, and its city copy is that template's
// low-detail twin (its name is in the record after the first vault tick), so every house type
// the game has stands in the street in turn. The record of house L holds id L, a vault part
// filled and an upgrade index within its template's upgrade models; every object of the house
// has its choice stored; the level number and the spot count are what the game stores after
// that many houses (spots added three at a time once fewer than three are free).
#pragma once
#include <string>
#include <vector>

namespace engine {
class PrefStore;
}

namespace bench {

// One house type as the street stores it, read from its shipped low-detail template.
struct HouseType {
    std::string name;                            // "House_3_Low"
    std::vector<std::vector<int>> choiceCounts;  // per facade, per object: its customizations
    int upgrades = 0;                            // upgrade models
};

// The template of each level the game plays before it repeats (level 1 first), from the shipped
// resources; empty when Scenes/Main or a template cannot be read.
const std::vector<HouseType>& GameHouseTypes();

// The spots the game holds once `houses` houses were completed on Scenes/Main's street.
int StoredSpotCount(int houses);

// False when the game's house types cannot be read (nothing is stored then).
bool StoreStreet(engine::PrefStore& store, int houses);

}  // namespace bench
