// BrowserStorage: the data dir (/data) kept in the browser's IndexedDB. The page's start-up
// script mounts it and reads it back before main() runs (web/pre.js), so the preference store
// opens its SQLite file there as on the desktop. Writes land in memory first; Tick() copies
// them to IndexedDB at most once a second, so a tab killed without warning loses at most the
// last second, and SyncNow() copies at once (the page is being hidden or left). A copy still
// running when the next is due is followed by one more as soon as it ends.
#pragma once

namespace web {

class BrowserStorage {
  public:
    static constexpr const char* kDataDir = "/data";
    static constexpr double kInterval = 1.0;  // seconds between copies

    // Called once per frame with the wall clock in seconds.
    void Tick(double now);
    void SyncNow();
    // How many copies were started, and how many failed (each failure is logged once).
    static int started();
    static int failed();

  private:
    double lastSync = -1;
};

}  // namespace web
