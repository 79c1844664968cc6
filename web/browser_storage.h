// BrowserStorage: the data dir (/data) kept in the browser's IndexedDB. The page's start-up
// script mounts it and reads it back before main() runs (web/pre.js), so the preference store
// opens its SQLite file there as on the desktop. Writes land in memory first. After every frame
// whose store commit wrote something (a purchase, a reward, a collect, an upgrade, a level) the
// dir is copied to IndexedDB at once, so a browser that dies right after loses only the copy
// still under way; other changes to the dir go out at most a second later, and SyncNow() copies
// at once (the page is being hidden or left). Copies run one at a time: one asked for meanwhile
// starts as soon as the previous ends. The page's script refuses every copy once another tab
// has the game.
#pragma once
#include "web/sync_throttle.h"

namespace web {

class BrowserStorage {
  public:
    static constexpr const char* kDataDir = "/data";
    static constexpr double kInterval = 1.0;  // seconds between copies of unannounced changes

    // Called once per frame with the wall clock in seconds; storeWrote: the frame's commit wrote.
    void Tick(double now, bool storeWrote = false);
    // A copy now; the next scheduled one comes an interval later.
    void SyncNow();
    // One copy now, outside the schedule (a failed copy is logged once per page).
    static void Copy();

  private:
    SyncThrottle throttle{kInterval};
};

}  // namespace web
