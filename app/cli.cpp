/*
 * Turns the program's arguments into an Options or a one-line reason for refusing them. One pass
 * from left to right fills the Options and checks each value by itself; rules between options wait
 * until the loop is done, because options may come in any order. Those later checks mostly tell
 * that an option was given by its field no longer holding the default, such as -1 or an empty
 * string, so the pass must refuse such values from the user. The first failure ends the parse.
 */
#include "app/cli.h"

#include <charconv>
#include <cmath>

namespace tinttown_app {
namespace {
// The whole string must be a number: "1.5s" stops from_chars before the end and fails. from_chars
// also reads "inf" and "nan", which isfinite turns away; a NaN would slip through the callers'
// range checks, since every comparison with it is false.
bool ToDouble(const std::string& s, double& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e && !s.empty() && std::isfinite(out);
}

// Takes decimal digits with an optional minus; a leading space or plus sign fails, and so does a
// number too big for long long. Callers read `out` only after a true result.
bool ToInt(const std::string& s, long long& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e && !s.empty();
}
}  // namespace

namespace {
// The smallest --dt. It also keeps the division by dt in the frame limit check away from zero.
constexpr double kMinStep = 1e-6;
// 5,184,000 frames. For example, --seconds 100 with --dt 0.000001 asks for 100,000,000 and is
// refused, while 100 seconds at the default step is about 6,000.
constexpr long long kMaxFrames = 24LL * 3600 * 60;
// A window too small to show the panel, or larger than any display, is a typo.
constexpr long long kMinWindowSide = 200, kMaxWindowSide = 8192;
}  // namespace

// The profile names and the default window size are written out by hand here, so a change to
// either must be repeated in this text.
const char* Usage() {
    return "usage:\n"
           "  tinttown                       play in a window\n"
           "  tinttown --headless            no window and no audio device, fixed time step\n"
           "      --autoplay [--levels N]    the built-in player plays; stops after N completed levels\n"
           "      --seconds S  --dt D  --seed N\n"
           "  tinttown --data-dir DIR        saves, analytics and log go to DIR (any mode)\n"
           "  tinttown --resources DIR       another resource root\n"
           "  tinttown --scene PATH          start another scene (e.g. Scenes/Showcase)\n"
           "  tinttown --screenshot FILE --at S   save the window's frame at game time S as PNG, then quit\n"
           "  tinttown --overview            open on the street zoomed out (wheel or pinch in the city)\n"
           "  tinttown --size WxH            the window's size in points (default 540x960; e.g. 540x1170 for "
           "a\n"
           "                                 taller phone, 1600x900 to see more of the street)\n"
           "  tinttown --stats               print frames per second, CPU ms per frame and draw calls\n"
           "  tinttown --inspect NAME        open the window with the inspector shown and object NAME\n"
           "                                 selected (F1 shows and hides it in any window)\n"
           "  tinttown --city [--spot N]     open on the city street, at spot N (from 0) if given\n"
           "  tinttown --record FILE         write the run's input, steps and clock readings to FILE\n"
           "  tinttown --replay FILE [--unfinished]   play a recording again, headless or in a window\n"
           "                                 (--unfinished: one left by a crash, without its end line)\n"
           "  tinttown simulate --levels N [--profile NAME] [--seed N] [--csv FILE]\n"
           "                                 the built-in player at full speed, one table per profile:\n"
           "                                 passer (never collects or upgrades, walks through the city),\n"
           "                                 collector (collects after every level), upgrader (collects\n"
           "                                 and buys every upgrade it can), night (a collector who is\n"
           "                                 away 8 hours after every level); all of them without --profile\n"
           "  tinttown prefs list|get KEY|set KEY int|float|text VALUE|delete KEY\n"
           "  tinttown validate              check every scene, template and asset; exit 1 on any error\n"
           "  tinttown --help                this text\n";
}

// The one list --profile is checked against. The refusal message in Parse spells the names out
// again and must follow a change here.
const std::vector<std::string>& SimulateProfiles() {
    static const std::vector<std::string> names{"passer", "collector", "upgrader", "night"};
    return names;
}

ParseResult Parse(const std::vector<std::string>& args) {
    Options o;
    // Tells a mode the user chose from the default Window, so that a second mode word is refused
    // instead of replacing the first.
    bool modeGiven = false;
    auto fail = [](std::string why) { return ParseResult{std::nullopt, std::move(why)}; };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word as the option's value and moves `i` past it, so the loop won't read
        // it again. A leading dash makes no difference: "--data-dir --headless" names a directory
        // called --headless.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        // Returns at once, so later words are not looked at and the checks after the loop don't
        // run; a bad word before it still fails first.
        if (a == "--help" || a == "-h") {
            o.mode = Mode::Help;
            return {o, {}};
        } else if (a == "--headless") {
            // Repeating --headless is harmless. In the other order, "--headless prefs", the word
            // prefs finds modeGiven set and ends as an unexpected argument.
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
            o.city = true;
        } else if (a == "--spot") {
            long long n = 0;
            // The upper limit keeps the cast to int exact.
            if (!value(v) || !ToInt(v, n) || n < 0 || n > 1000000)
                return fail("--spot needs a spot number from 0");
            o.spot = static_cast<int>(n);
            o.city = true;
        } else if (a == "--size") {
            // "540x960" splits at index 3 into 540 and 960. A missing value takes the same path as
            // a missing x, and "540x960x2" fails because "960x2" is not a whole number.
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
            // UINT32_MAX is the largest seed that fits its field. A level count may be as large
            // too, but is then cut to 1,000,000 without an error.
            if (!value(v) || !ToInt(v, n) || n < (a == "--levels" ? 1 : 0) || n > UINT32_MAX)
                return fail(a + " needs a whole number" + (a == "--levels" ? " of at least 1" : ""));
            if (a == "--levels")
                o.levels = static_cast<int>(n > 1000000 ? 1000000 : n);
            else {
                o.seed = static_cast<uint32_t>(n);
                o.seedGiven = true;
            }
        } else if (a == "--seconds" || a == "--dt" || a == "--at") {
            double d = 0;
            // Negative times are refused because -1 in these fields means not given; 0 is a valid
            // time.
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
            // Once prefs has its first word, an unknown word with a dash is kept as data: "prefs
            // set volume -5" stores -5 as the fourth word. Options known above are still taken as
            // options there.
            return fail("unknown option " + a);
        } else if (o.mode == Mode::Prefs) {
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
            return fail("unexpected argument " + a);
        }
    }
    if (o.mode == Mode::Prefs && o.words.empty()) return fail("prefs needs list, get, set or delete");
    if (o.mode == Mode::Simulate) {
        // simulate plays with the built-in player on its own temporary data dirs.
        if (o.levels < 1) return fail("simulate needs --levels N (at least 1)");
        if (o.autoplay || !o.record.empty() || !o.replay.empty() || !o.dataDir.empty() || o.city ||
            o.seconds >= 0 || !o.screenshot.empty())
            return fail("simulate takes only --levels, --profile, --seed, --csv, --dt and --resources");
        if (!o.profile.empty()) {
            bool known = false;
            for (const auto& n : SimulateProfiles()) known = known || n == o.profile;
            if (!known)
                return fail("simulate: no profile " + o.profile + " (passer, collector, upgrader or night)");
        }
        // Leaves before the playing checks, which would refuse --profile, --csv and a --levels
        // without --autoplay.
        return {o, {}};
    }
    if (!o.profile.empty() || !o.csv.empty()) return fail("--profile and --csv go with simulate");
    const bool playing = o.mode == Mode::Headless || o.mode == Mode::Window;
    if ((!o.record.empty() || !o.replay.empty()) && !playing)
        return fail("--record and --replay are for playing modes");
    // Run takes the seed from the recording, so one given here would be overwritten. Testing city
    // also catches --spot and --overview, which set it.
    if (!o.replay.empty() && (o.autoplay || !o.record.empty() || o.seedGiven || o.city))
        return fail(
            "--replay plays the recorded run: --autoplay, --record, --seed and --city cannot be added");
    if (o.unfinished && o.replay.empty()) return fail("--unfinished goes with --replay");
    if (o.autoplay && o.mode != Mode::Headless && o.mode != Mode::Window)
        return fail("--autoplay is for playing modes");
    // Every accepted --levels is at least 1, so a positive count means it was given.
    if (o.levels > 0 && !o.autoplay) return fail("--levels goes with --autoplay or simulate");
    if (o.city && o.mode != Mode::Headless && o.mode != Mode::Window)
        return fail("--city is for playing modes");
    // The two sides differ when exactly one of the pair was given; --at 0 counts as given.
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
