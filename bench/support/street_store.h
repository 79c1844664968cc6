// A street of stored city houses, written into a store the way the game leaves it after that
// many completed levels: the counts, one spot record per house and every house's choices. The
// houses alternate between the two shipped templates (their low-detail copies, as after the
// first vault tick), so the next start rebuilds them all.
#pragma once

namespace engine {
class PrefStore;
}

namespace bench {

void StoreStreet(engine::PrefStore& store, int houses);

}  // namespace bench
