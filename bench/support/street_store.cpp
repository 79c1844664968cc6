#include "support/street_store.h"

#include <string>

#include "platform/services/pref_store.h"

namespace bench {

void StoreStreet(engine::PrefStore& store, int houses) {
    store.SetInt("CURRENT_LEVEL", houses + 1);
    // As many as play reaches (three come when fewer than three are free), the scene's five at least.
    store.SetInt("CITY_TOTAL_SPOTS", houses > 0 ? houses + 4 : 5);
    store.SetInt("CITY_OCCUPIED_SPOTS", houses);
    // Objects per facade: House_0 has 3 + 2, House_1 3 + 2 + 2.
    const int objects[2][3] = {{3, 2, 0}, {3, 2, 2}};
    for (int i = 0; i < houses; ++i) {
        const int id = i + 1;
        const int k = i % 2;
        store.SetString(
            "SPOT_" + std::to_string(i) + "HOUSE",
            std::to_string(id) + ",House_" + std::to_string(k) + "_Low,0," + std::to_string(i % 3 - 1));
        for (int f = 0; f < 3; ++f)
            for (int o = 0; o < objects[k][f]; ++o)
                store.SetInt(std::to_string(id) + "_" + std::to_string(f) + "_" + std::to_string(o),
                             (id + o) % 3);
    }
}

}  // namespace bench
