// AutoPlayer: the built-in player behind --autoplay. It plays only through the screen, as a
// person would: each decision looks at the buttons that the UI event system would hit at their
// centres, presses and releases the pointer over one of them, then waits a short random time
// (seeded, so a run repeats). It picks a slot, buys, closes the out-of-coins panel and then
// picks the cheapest slot by reading the price labels, and continues after a completed level.
// It never calls game operations; the one thing it reads from the game itself is the report
// line printed for each completed level (level, coins, seconds of game time).
#pragma once
#include <cstdint>
#include <functional>
#include <random>
#include <string>

namespace engine {
class Button;
class Engine;
}  // namespace engine

class AutoPlayer {
public:
    struct Settings {
        int levels = -1;  // stop after this many completed levels; -1 plays on
        uint32_t seed = 1;
        float minWait = 0.25f;  // seconds of game time between two actions
        float maxWait = 0.8f;
        std::function<void(const std::string&)> report;  // one line per completed level
        // How a tap reaches the game: by default straight into the engine's input feed; the
        // window passes real mouse events through its own queue.
        std::function<void(float x, float y)> tap;
    };

    explicit AutoPlayer(Settings settings);

    // Looks at the screen at the end of every frame of this engine.
    void Attach(engine::Engine& engine);
    // One look at the screen; taps at most one button (tests call it directly).
    void Step();

    bool finished() const { return settings.levels > 0 && completed >= settings.levels; }
    int completedLevels() const { return completed; }
    int taps() const { return tapCount; }

private:
    struct Target {
        engine::Button* button = nullptr;
        std::string operation;
        int argument = -1;
    };
    void Tap(engine::Button& button);
    void Wait();

    Settings settings;
    std::mt19937 rng;
    double nextActionTime = 0;
    int completed = 0;
    bool levelCompleteShown = false;
    bool needCheaper = false;   // the last purchase was refused for lack of coins
    int chosenSlot = -1;
    int tapCount = 0;
};
