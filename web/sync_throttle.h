// When the data dir is next copied to the browser's storage: at the first frame, then whenever at
// least the interval has passed since the last copy. Pure, so it is tested anywhere.
#pragma once

namespace web {

class SyncThrottle {
  public:
    explicit SyncThrottle(double interval) : interval(interval) {}
    // True when a copy is due at `now` (seconds); it then counts as made.
    bool Due(double now) {
        if (last >= 0 && now - last < interval) return false;
        last = now;
        return true;
    }
    // A copy made outside the schedule (the page was hidden) restarts the interval.
    void Made(double now) { last = now; }

  private:
    double interval;
    double last = -1;
};

}  // namespace web
