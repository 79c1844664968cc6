// The command line of the tinttown program: modes, options and their checks. Parsing never
// exits or prints; main() turns a failure into the one-line reason, a pointer to --help and exit 2.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tinttown_app {

enum class Mode { Window, Headless, Prefs, Validate, Simulate, Help, Version };

struct Options {
    Mode mode = Mode::Window;
    bool autoplay = false;
    int levels = -1;         // --levels N: stop after N completed levels (autoplay)
    double seconds = -1;     // --seconds S: stop after S seconds of game time
    double dt = 1.0 / 60.0;  // --dt D: the fixed step of headless runs
    uint32_t seed = 1;       // --seed N
    bool seedGiven = false;
    std::string dataDir;       // --data-dir DIR
    std::string resources;     // --resources DIR
    std::string scene;         // --scene PATH (a resource path, e.g. Scenes/Showcase)
    std::string screenshot;    // --screenshot FILE
    double screenshotAt = -1;  // --at S
    bool stats = false;        // --stats
    std::string inspect;       // --inspect NAME: the F1 overlay open, NAME selected
    bool city = false;         // --city: open on the street instead of the paint view
    int spot = -1;             // --spot N: the street at spot N (implies --city)
    double spotAt = -1;        // --spot N as given: a fraction stands between two spots
    bool overview = false;     // --overview: the street zoomed out (implies --city)
    int windowWidth = 0;       // --size WxH: the window in points (0: the portrait default)
    int windowHeight = 0;
    std::vector<std::string> words;  // the prefs subcommand's words
    std::string record;              // --record FILE: write the run's recording there
    std::string replay;              // --replay FILE: play a recording instead of live input
    bool unfinished = false;         // --unfinished: a recording without its end line replays too
    std::string profile;             // simulate --profile NAME; empty: every profile
    std::string csv;                 // simulate --csv FILE
};

// The player profiles of `tinttown simulate`, in the order it runs them.
const std::vector<std::string>& SimulateProfiles();

struct ParseResult {
    std::optional<Options> options;
    std::string error;  // one line, when options is empty
};

ParseResult Parse(const std::vector<std::string>& args);
// The whole --help text: modes, options with their defaults, environment, files, exit codes.
const char* Usage();
// The line after a usage error's reason.
const char* UsageHint();

}  // namespace tinttown_app
