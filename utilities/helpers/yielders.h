// Yielders: the kit's shared wait requests, so that routines which wait the same duration again
// and again allocate nothing. GetWaitForSeconds hands out one wait per exact duration (floats
// compared exactly), made on first use and kept for the life of the program; the table starts
// with room for 100 durations. Waits are read-only and may be awaited by any number of routines
// at once. Main thread only.
#pragma once
#include <cstddef>

#include "platform/core/routine.h"

namespace ZUtilities {

class Yielders {
  public:
    // The one shared wait for exactly `seconds`. A NaN duration would never end (and would add a
    // new entry on every call, as NaN equals nothing): it is reported and waits one frame instead.
    static const engine::WaitForSeconds& GetWaitForSeconds(float seconds);

    static inline const engine::EndOfFrame EndOfFrame{};
    // The next physics step; the engine steps physics with the frame, so this is the next frame.
    static inline const engine::NextFrame FixedUpdate{};

    // Durations cached so far (tests).
    static size_t CachedCount();
};

}  // namespace ZUtilities
