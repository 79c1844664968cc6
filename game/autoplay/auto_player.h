// AutoPlayer: the built-in player behind --autoplay. It plays only through the screen, as a
// person would: each decision looks at the buttons that the UI event system would hit at their
// centres, presses the pointer over one of them in one frame and releases it in the next, then
// waits a short random time (seeded, so a run repeats). It closes the welcome-back panel, picks
// a slot, buys, closes the out-of-coins panel and then picks the cheapest slot by reading the price labels,
// and continues after a completed level. On the street it collects every vault that shows coins, buys an
// upgrade when the coins left after it still pay for a level (half as much again as the dearest level it has
// painted: the street is out of reach until a started level is done), swipes along the street once (the other
// way at the next visit) and goes back to painting with the return button. Refused even the cheapest slot in
// the middle of a level, it goes to the street for its vaults if it can. It never calls game operations; what
// it reads are the labels on screen, the coin balance, and the report line printed for each completed level
// (level, coins, seconds of game time).
//
// A style plays for measuring the economy: it wants the best look, so it picks the dearest slot
// of every object (the most a level can cost), and differs on the street. Passer never collects
// or upgrades and only walks through the street on its way to the next level; refused, it takes
// the cheapest slot. Collector collects every vault but buys no upgrade; refused, it waits on the
// street, collecting, until its coins pay for the slot it wanted, then goes back and buys it.
// Upgrader does the same and buys every upgrade its coins pay for, however little that leaves.
// Standard is the player described above. Each completed level also hands its figures to
// onLevel.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <set>
#include <string>

#include "platform/core/connection.h"

namespace engine {
class Button;
class Engine;
}  // namespace engine

class AutoPlayer {
  public:
    // One part of a press, one per frame.
    enum class Pointer { Down, Move, Up };
    enum class Style { Standard, Passer, Collector, Upgrader };

    // From the previous level's completion (or the start) to this one's, in coins of the balance.
    struct LevelFigures {
        int level = 0;
        double time = 0;             // game time at the completion
        float coinsBefore = 0;       // at the previous completion, or the first look
        float coinsAfter = 0;        // at this completion
        float spent = 0;             // on choices
        float rewarded = 0;          // gains while painting: the house reward
        float collected = 0;         // gains on the street: vaults
        float upgrades = 0;          // spent on the street
        double waitingForCoins = 0;  // game seconds from a refused purchase to the next purchase
        double longestWait = 0;      // the longest of those waits
    };

    struct Settings {
        int levels = -1;  // stop after this many completed levels; -1 plays on
        uint32_t seed = 1;
        float minWait = 0.25f;  // seconds of game time between two actions
        float maxWait = 0.8f;
        std::function<void(const std::string&)> report;  // one line per completed level
        // How the pointer reaches the game: by default straight into the engine's input feed;
        // the window passes real mouse events through its own queue.
        std::function<void(Pointer action, float x, float y)> pointer;
        Style style = Style::Standard;
        std::function<void(const LevelFigures&)> onLevel;
    };

    explicit AutoPlayer(Settings settings);

    // Looks at the screen at the end of every frame of this engine while this player lives (one
    // engine at a time).
    void Attach(engine::Engine& engine);
    // One look at the screen; taps at most one button (tests call it directly).
    void Step();

    bool finished() const { return settings.levels > 0 && completed >= settings.levels; }
    int completedLevels() const { return completed; }
    int taps() const { return tapCount; }
    int cityVisits() const { return visits; }

  private:
    struct Target {
        engine::Button* button = nullptr;
        std::string operation;
        int argument = -1;
    };
    struct Action {
        Pointer kind;
        float x, y;
    };
    void Tap(engine::Button& button);
    void Drag(float fromX, float toX, float y, int frames);
    void Send(const Action& a);
    void Wait();
    // The street: true when it did something there this step.
    bool PlayCity(std::vector<Target>& targets);

    Settings settings;
    std::mt19937 rng;
    double nextActionTime = 0;
    int completed = 0;
    bool levelCompleteShown = false;
    bool needCheaper = false;  // the last purchase was refused for lack of coins
    int chosenSlot = -1;
    int tapCount = 0;
    std::deque<Action> pending;  // the rest of a press, one part per frame
    bool inCity = false;
    bool draggedThisVisit = false;
    bool upgradedThisVisit = false;
    bool collectedAllThisVisit = false;
    std::set<const engine::Button*> collectedThisVisit;
    int visits = 0;
    // What painting costs, from the coin balance: spent in the level under way, and the most
    // any painted level took, which an upgrade leaves in hand.
    float lastCoins = -1;
    float spentThisLevel = 0;
    float dearestLevel = 0;
    // Refused even the cheapest slot: the street's vaults pay for the rest of the level, when its
    // button is there (a started run shows it until the first level is done).
    bool triedCheapest = false;
    bool broke = false;
    bool visitForCoins = false;  // such a visit buys no upgrade
    // What the slot last picked costs, and, refused it, the coins a waiting style waits for on
    // the street (-1: none).
    int chosenPrice = -1;
    int waitingFor = -1;
    // The price of the purchase tapped, until the balance shows it (-1: none); a free one is
    // accounted at once.
    int pendingPrice = -1;
    void Buy(engine::Button& button);
    void Confirm();
    bool WantsDearest() const { return settings.style != Style::Standard; }
    bool WaitsForCoins() const {
        return settings.style == Style::Collector || settings.style == Style::Upgrader;
    }
    bool dragLeft = true;  // the street is swiped to and fro, one way per visit
    // The figures of the level under way (see LevelFigures).
    void Account(float coins);
    // The coin balance, 0 when the tree has no coins consumable (asked without a line each time).
    static float Coins();
    LevelFigures figures;
    bool figuresStarted = false;
    double refusedAt = -1;        // game time of the refusal not yet followed by a purchase
    engine::Connection stepHook;  // last: leaves the engine first
};
