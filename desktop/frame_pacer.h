// FramePacer: keeps the window's loop at the display's rate when the buffer swap does not. With
// vsync on, the swap waits for the display and the pacer only watches: should the frames come
// much faster than the display refreshes for half a second on end (a driver or a virtual
// display whose swap returns at once), it starts pacing too. With vsync off it paces from the
// first frame. Pacing means: the next frame starts one display period after the last one
// started, the wait in between spent asleep; a frame that runs late starts the count afresh
// rather than hurrying the next ones. Plain arithmetic on the times it is given: no clock, no
// sleeping of its own (RunDesktop sleeps the seconds it hands out). At rest (see RestRate) it
// spaces frames by the longer rest period whatever the swap does, and leaving the rest the next
// frame is due at once.
#pragma once

namespace desktop {

class FramePacer {
  public:
    // `hz`: the display's refresh rate; 0 or less (unknown) means 60.
    FramePacer(double hz, bool swapWaitsForDisplay, double restHz = 15.0);

    // Called as a frame starts, at `now` seconds; returns how long to wait before it (0: none).
    double WaitBefore(double now);
    bool pacing() const { return paces; }
    // At rest: one frame each `restPeriod`; off again: back to the display's rate at once.
    void SetRest(bool on) {
        if (rest && !on) next = 0;  // the frame after a rest is due at once, not a period late
        rest = on;
    }
    bool resting() const { return rest; }
    double restPeriod() const { return restInterval; }
    double period() const { return interval; }

  private:
    static constexpr int kFastFramesToPace = 30;  // half a second of frames at 60 Hz

    double interval;
    double restInterval;
    bool paces;
    bool rest = false;
    double restNext = 0;  // when the next frame at rest is due
    bool started = false;
    double next = 0;     // when the next frame is due, while pacing
    double last = 0;     // the last frame's start, while watching
    int fastFrames = 0;  // frames in a row that came much faster than the display
};

}  // namespace desktop
