// RestRate: tells the window's loop when the game is at rest, so that it shows fewer frames and
// spares the battery. At rest means: for `settle` seconds no input from the player and nothing
// on screen changed but the idle loops (the selected object's pulsing outline). The first input
// or any other change (a tween, a camera move, coins flying, a label counting up) ends the rest
// within that frame. It decides from what it is told, with no clock of its own; the game's
// clock and logic never hear of it (only how often frames come changes, as with a slow display).
#pragma once

namespace desktop {

class RestRate {
  public:
    static constexpr double kSettleSeconds = 2.0;
    // Enough for the outline's soft pulse to stay alive (three steps a sweep), a tenth of a 60 Hz
    // display's: at 10 a software-drawn window still took up to half a core.
    static constexpr double kRestHz = 6.0;

    explicit RestRate(double settleSeconds = kSettleSeconds) : settle(settleSeconds) {}

    // One frame, started at `now` seconds: `input` whether the player did anything since the
    // last one (keys, pointer, touch, window events), `changed` whether the picture changed
    // beyond the idle loops.
    void Frame(double now, bool input, bool changed);
    bool resting() const { return rest; }

  private:
    double settle;
    bool started = false;
    bool rest = false;
    double lastActive = 0;
};

}  // namespace desktop
