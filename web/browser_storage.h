// BrowserStorage: the data dir (/data) kept in the browser's IndexedDB. The page's start-up
// script mounts it and reads it back before main() runs (web/pre.js), so the preference store
// opens its SQLite file there as on the desktop. Writes land in memory first; Tick() copies
// them to IndexedDB at most once a second, so a tab killed without warning loses at most the
// last second, and SyncNow() copies at once (the page is being hidden or left). A copy still
// running when the next is due is followed by one more as soon as it ends.
#pragma once
#include "web/sync_throttle.h"

namespace web {

class BrowserStorage {
  public:
    static constexpr const char* kDataDir = "/data";
    static constexpr double kInterval = 1.0;  // seconds between copies

    // Called once per frame with the wall clock in seconds.
    void Tick(double now);
    // A copy now; the next scheduled one comes an interval later.
    void SyncNow();
    // One copy now, outside the schedule (a failed copy is logged once per page).
    static void Copy();

  private:
    SyncThrottle throttle{kInterval};
};

}  // namespace web
