/*
 * Turns the argument words into an Options or a one-line reason for refusing them. One pass from
 * left to right reads the words, converts and range-checks numbers and settles the mode. Checks
 * that weigh one option against another wait until after it, because options may stand in any
 * order. They tell a given option from a missing one by its default, such as -1 or an empty
 * string, so those defaults must stay outside the accepted values. The first failure ends the
 * parse and no half-filled Options is returned.
 */
#include "app/cli.h"

#include <charconv>
#include <cmath>

namespace tinttown_app {
namespace {
// The whole word must be a number: from_chars stops at the first character it cannot use, so
// "1.5s" fails because the end was not reached. It does accept "inf" and "nan", which isfinite
// refuses; a NaN would otherwise slip through range tests such as d < 0. On failure `out` may
// already have been changed.
bool ToDouble(const std::string& s, double& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e && !s.empty() && std::isfinite(out);
}

// Accepts decimal digits with an optional minus sign; a number too large for long long fails
// instead of wrapping. "1e3" fails because reading stops at the e. Negative numbers pass, so each
// caller checks its own range.
bool ToInt(const std::string& s, long long& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e && !s.empty();
}
}  // namespace

namespace {
// The smallest --dt accepted, which also keeps the frame count seconds / dt in Parse from dividing
// by zero. The error message there says "a microsecond" in words and must change with it.
constexpr double kMinStep = 1e-6;
// 24 * 3600 * 60 is 5184000 frames. The limit counts frames, not seconds, so a small step shortens
// the longest run: with --dt 0.001 it is about 5184 seconds of game time.
constexpr long long kMaxFrames = 24LL * 3600 * 60;
// A window too small to show the panel, or larger than any display, is a typo.
constexpr long long kMinWindowSide = 200, kMaxWindowSide = 8192;
}  // namespace

// The defaults quoted in the text, such as 0.0166667 for --dt, are typed by hand and not taken
// from Options, so a changed default has to be changed here too.
const char* Usage() {
    // The one description of the command line: --help prints it and the man page is made from it.
    return "Usage:\n"
           "  tinttown [OPTION...]                  play in a window (the default mode)\n"
           "  tinttown --headless [OPTION...]       play without a window or audio device, on a fixed step\n"
           "  tinttown simulate --levels N [--profile NAME] [--seed N] [--csv FILE] [--dt D]\n"
           "                                        the built-in player at full speed, a table a profile\n"
           "  tinttown prefs list | get KEY | set [--force] KEY int|float|text VALUE | delete KEY\n"
           "                                        read or change the saved state (set refuses to change a\n"
           "                                        key's kind unless --force)\n"
           "  tinttown validate [--resources DIR]   check every scene, template and asset; what was checked\n"
           "                                        goes to stdout, each problem to stderr\n"
           "  tinttown --help | --version\n"
           "\n"
           "Playing (the window and --headless):\n"
           "  --autoplay           the built-in player plays (default: you do)\n"
           "  --levels N           with --autoplay: stop after N completed levels (default: no limit)\n"
           "  --seconds S          stop after S seconds of game time; 0 quits after the first frame\n"
           "                       (default: the window runs until closed; headless 10, or up to 3600\n"
           "                       with --autoplay --levels)\n"
           "  --dt D               the headless step in seconds (default 0.0166667, 1/60)\n"
           "  --seed N             the random seed (default: a new one each run, kept in a recording;\n"
           "                       simulate: 1)\n"
           "  --data-dir DIR       saves, analytics and the log go to DIR (default: see Files)\n"
           "  --resources DIR      another resource root (default: the one installed with the program)\n"
           "  --scene PATH         start another scene (default Scenes/Main; e.g. Scenes/Showcase)\n"
           "  --city               open on the city street instead of the paint view\n"
           "  --spot N             open on the street at its lot N, from 0 (implies --city); a fraction\n"
           "                       (4.5) stands between two lots\n"
           "  --stats              the window: frames per second, CPU ms per frame and draw calls, each\n"
           "                       second; headless: frames, game and wall time and CPU ms per frame\n"
           "  --record FILE        write the run's steps, input and clock readings to FILE\n"
           "  --replay FILE        play a recording again, headless or in the window\n"
           "  --unfinished         with --replay: a recording a crash left, without its end line\n"
           "\n"
           "The window only:\n"
           "  --size WxH           the window's size in points (default 540x960; 540x1170 is a taller\n"
           "                       phone, 1600x900 shows more of the street)\n"
           "  --overview           open on the street seen from above (implies --city)\n"
           "  --inspect NAME       open with the inspector shown (F1 toggles it) and object NAME selected\n"
           "  --screenshot FILE --at S   save the frame at game time S as PNG, then quit\n"
           "\n"
           "simulate:\n"
           "  --profile NAME       each wants the dearest choice of every object: passer (never collects\n"
           "                       or upgrades, settles for the free choice), collector (collects on\n"
           "                       every visit, waits on the street for the coins), upgrader (also buys\n"
           "                       every upgrade it can) or night (a collector away 8 hours after every\n"
           "                       level) (default: all four)\n"
           "  --csv FILE           also write the tables to FILE as CSV\n"
           "\n"
           "Environment:\n"
           "  XDG_DATA_HOME        the data dir is $XDG_DATA_HOME/tinttown when it is set\n"
           "  HOME                 else the data dir is $HOME/.local/share/tinttown\n"
           "  DISPLAY, WAYLAND_DISPLAY, SDL_VIDEODRIVER   where the window opens (read by SDL)\n"
           "  SDL_AUDIODRIVER, ALSOFT_DRIVERS            the sound output (read by SDL and OpenAL)\n"
           "  TINTTOWN_DESKTOP_LIBRARY                   the desktop runtime library to load instead of\n"
           "                                             the one installed beside the program\n"
           "\n"
           "Files (in the data dir; written by the playing modes and prefs set/delete):\n"
           "  prefs.sqlite3        the saved state (an SQLite database; prefs reads and edits it)\n"
           "  analytics.jsonl      the analytics events, one JSON object a line\n"
           "  tinttown.log         the log, also echoed to stderr; at 1 MB it moves to tinttown.log.1\n"
           "  tinttown.replay      the window run's own recording, removed when the run ends well\n"
           "  crash-DATE-TIME.replay   a recording a crash or an error left; the last 5 are kept\n"
           "  tinttown.lock        held while a game plays on the data dir\n"
           "\n"
           "Exit codes:\n"
           "  0    success\n"
           "  1    a failure: a run or replay that failed, a missing key, problems found by validate,\n"
           "       no display for the window\n"
           "  2    wrong arguments (also a --spot beyond the street, found after the first frame)\n"
           "  129, 130, 143   a headless run stopped by SIGHUP, SIGINT or SIGTERM (after the frame,\n"
           "       with the game saved); the window closes on them and exits 0\n";
}

// Has no line break at its end; the callers add it.
const char* UsageHint() {
    return "Try 'tinttown --help' for the modes and options.";
}

// The list is built on the first call and stays for the rest of the program, so the reference may
// be kept. A new name also has to be added to the help text and to the "no profile" message in
// Parse, which spell the names out.
const std::vector<std::string>& SimulateProfiles() {
    static const std::vector<std::string> names{"passer", "collector", "upgrader", "night"};
    return names;
}

// Expects the words after the program's own name, as main() passes them. An option given twice
// keeps its last value: --seed 1 --seed 2 runs with 2.
ParseResult Parse(const std::vector<std::string>& args) {
    Options o;
    // Tells a chosen mode from the default Window. Options such as --stats leave it false, so a
    // mode word may still follow them: "--stats simulate" selects simulate.
    bool modeGiven = false;
    auto fail = [](std::string why) { return ParseResult{std::nullopt, std::move(why)}; };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word as the option's value and moves i past it, so the loop does not read
        // it again. `a` still refers to the option itself, which the error messages rely on. The
        // word is taken even if it starts with a dash: "--seed --city" fails as a bad number.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        // Help and version return at once, so later words are not read and the checks after the
        // loop are skipped. An error standing earlier still wins: "--bogus --help" is refused.
        if (a == "--help" || a == "-h") {
            o.mode = Mode::Help;
            return {o, {}};
        } else if (a == "--version" || a == "-V") {
            o.mode = Mode::Version;
            return {o, {}};
        } else if (a == "--headless") {
            // Repeating --headless is harmless. Only the prefs, simulate and validate words can
            // have set another mode here, so the last case of the message is validate.
            if (modeGiven && o.mode != Mode::Headless)
                return fail("--headless cannot be combined with " +
                            std::string(o.mode == Mode::Prefs      ? "prefs"
                                        : o.mode == Mode::Simulate ? "simulate"
                                                                   : "validate"));
            o.mode = Mode::Headless;
            modeGiven = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--city") {
            o.city = true;
        } else if (a == "--overview") {
            o.overview = true;
            // Setting city as well means that the later checks on --city also cover --overview,
            // and --spot in the same way.
            o.city = true;
        } else if (a == "--spot") {
            double n = 0;
            // The upper bound keeps the cast to int below within range.
            if (!value(v) || !ToDouble(v, n) || !(n >= 0) || n > 1000000)
                return fail("--spot needs a spot number from 0");
            // The cast drops the fraction and spotAt keeps it: 4.5 gives spot 4 and spotAt 4.5.
            o.spot = static_cast<int>(n);
            o.spotAt = n;
            o.city = true;
        } else if (a == "--size") {
            // A missing value is treated like one without an x. "540x960" splits into 540 and 960;
            // "540x960x2" fails because "960x2" is not a whole number.
            const size_t x = value(v) ? v.find('x') : std::string::npos;
            long long w = 0, h = 0;
            if (x == std::string::npos || !ToInt(v.substr(0, x), w) || !ToInt(v.substr(x + 1), h) ||
                w < kMinWindowSide || h < kMinWindowSide || w > kMaxWindowSide || h > kMaxWindowSide)
                return fail("--size needs WIDTHxHEIGHT, each from " + std::to_string(kMinWindowSide) +
                            " to " + std::to_string(kMaxWindowSide) + " points");
            o.windowWidth = static_cast<int>(w);
            o.windowHeight = static_cast<int>(h);
        } else if (a == "--levels" || a == "--seed") {
            long long n = 0;
            // Zero is a valid seed but not a valid level count. The upper bound makes the seed fit
            // its 32 bits unchanged.
            if (!value(v) || !ToInt(v, n) || n < (a == "--levels" ? 1 : 0) || n > UINT32_MAX)
                return fail(a + " needs a whole number" + (a == "--levels" ? " of at least 1" : ""));
            if (a == "--levels")
                o.levels = static_cast<int>(n > 1000000 ? 1000000 : n);
            else {
                o.seed = static_cast<uint32_t>(n);
                // The default seed is 1, so the value alone could not show whether --seed 1 was
                // given.
                o.seedGiven = true;
            }
        } else if (a == "--seconds" || a == "--dt" || a == "--at") {
            double d = 0;
            // Zero is allowed for --seconds and --at, where only a negative value means not given.
            if (!value(v) || !ToDouble(v, d) || d < 0 || (a == "--dt" && (d < kMinStep || d > 1)))
                return fail(a + (a == "--dt" ? " needs a step of at least a microsecond and at most 1 second"
                                             : " needs a number of seconds of at least 0"));
            if (a == "--seconds")
                o.seconds = d;
            else if (a == "--dt")
                o.dt = d;
            else
                o.screenshotAt = d;
        } else if (a == "--unfinished") {
            o.unfinished = true;
        } else if (a == "--data-dir" || a == "--resources" || a == "--scene" || a == "--screenshot" ||
                   a == "--record" || a == "--replay" || a == "--profile" || a == "--csv" ||
                   a == "--inspect") {
            // An empty value is refused because the checks below read an empty string as an option
            // that was not given.
            if (!value(v) || v.empty()) return fail(a + " needs a value");
            if (a == "--data-dir")
                o.dataDir = v;
            else if (a == "--resources")
                o.resources = v;
            else if (a == "--scene")
                o.scene = v;
            else if (a == "--record")
                o.record = v;
            else if (a == "--replay")
                o.replay = v;
            else if (a == "--profile")
                o.profile = v;
            else if (a == "--csv")
                o.csv = v;
            else if (a == "--inspect")
                o.inspect = v;
            else
                o.screenshot = v;
        } else if (!a.empty() && a[0] == '-' && !(o.mode == Mode::Prefs && o.words.size() >= 1)) {
            // Once prefs has its subcommand, words with a dash skip this branch and are kept, so
            // "prefs set KEY int -5" receives its -5 and --force reaches the prefs command.
            return fail("unknown option " + a);
        } else if (o.mode == Mode::Prefs) {
            // Standing before the mode words below, this branch lets a key share a mode's name:
            // "prefs get simulate" gives the words get and simulate.
            o.words.push_back(a);  // the subcommand's words; options may stand before or after
        } else if (!modeGiven && a == "prefs") {
            o.mode = Mode::Prefs;
            modeGiven = true;
        } else if (!modeGiven && a == "simulate") {
            o.mode = Mode::Simulate;
            modeGiven = true;
        } else if (!modeGiven && a == "validate") {
            o.mode = Mode::Validate;
            modeGiven = true;
        } else {
            // A second mode word also ends here, as in "simulate validate" or "--headless
            // simulate".
            return fail("unexpected argument " + a);
        }
    }
    // Only the presence of a subcommand is checked; an unknown one is passed on to
    // RunPrefsCommand.
    if (o.mode == Mode::Prefs && o.words.empty()) return fail("prefs needs list, get, set or delete");
    if (o.mode == Mode::Simulate) {
        // simulate plays with the built-in player on its own temporary data dirs.
        if (o.levels < 1) return fail("simulate needs --levels N (at least 1)");
        // Testing seconds against 0 catches "--seconds 0" too, since the default is -1.
        if (o.autoplay || !o.record.empty() || !o.replay.empty() || !o.dataDir.empty() || o.city ||
            o.seconds >= 0 || !o.screenshot.empty())
            return fail("simulate takes only --levels, --profile, --seed, --csv, --dt and --resources");
        if (!o.profile.empty()) {
            bool known = false;
            for (const auto& n : SimulateProfiles()) known = known || n == o.profile;
            if (!known)
                return fail("simulate: no profile " + o.profile + " (passer, collector, upgrader or night)");
        }
        // Must return before the checks below, which would refuse --profile, --csv and a --levels
        // without --autoplay.
        return {o, {}};
    }
    if (!o.profile.empty() || !o.csv.empty()) return fail("--profile and --csv go with simulate");
    const bool playing = o.mode == Mode::Headless || o.mode == Mode::Window;
    if ((!o.record.empty() || !o.replay.empty()) && !playing)
        return fail("--record and --replay are for playing modes");
    // seedGiven still means the command line here; Run() sets it later from the recording.
    // --levels is kept out as well, because it needs --autoplay further down.
    if (!o.replay.empty() && (o.autoplay || !o.record.empty() || o.seedGiven || o.city))
        return fail(
            "--replay plays the recorded run: --autoplay, --record, --seed and --city cannot be added");
    if (o.unfinished && o.replay.empty()) return fail("--unfinished goes with --replay");
    if (o.autoplay && o.mode != Mode::Headless && o.mode != Mode::Window)
        return fail("--autoplay is for playing modes");
    if (o.levels > 0 && !o.autoplay) return fail("--levels goes with --autoplay or simulate");
    if (o.city && o.mode != Mode::Headless && o.mode != Mode::Window)
        return fail("--city is for playing modes");
    // The two tests differ exactly when one of the pair is given without the other.
    if (!o.screenshot.empty() != (o.screenshotAt >= 0))
        return fail("--screenshot FILE and --at S go together");
    // A run must be able to end: no more frames than a day of 60 steps a second.
    for (double s : {o.seconds, o.screenshotAt})
        if (s >= 0 && s / o.dt > kMaxFrames)
            return fail("--seconds or --at with this --dt would run more than " + std::to_string(kMaxFrames) +
                        " frames (a day at 60 a second)");
    if (!o.screenshot.empty() && o.mode != Mode::Window) return fail("--screenshot needs the window");
    // --size sets both sides together, so testing the width is enough.
    if (o.windowWidth > 0 && o.mode != Mode::Window) return fail("--size is for the window");
    if (!o.inspect.empty() && o.mode != Mode::Window) return fail("--inspect needs the window");
    return {o, {}};
}

}  // namespace tinttown_app
