/*
 * Parses a recording file into a Recording and formats the single lines that make one up. Writing
 * and reading share the kEvents table and a pair of exact number conversions, so a finite value
 * written here reads back unchanged. ReadRecording takes the whole file into memory, checks three
 * fixed header lines, then files later entries under the latest frame or in lists tagged with a
 * frame number. The first fault ends the parse with a message and no recording.
 */
#include "app/recording.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/input/input.h"
#include "platform/input/key_code.h"

namespace tinttown_app {
namespace {
using K = engine::InputEvent::Kind;

// One row of the event vocabulary. The numbers field steers EventLine, Shape and ReadRecording
// alike, so a new layout has to be taught to all three; 0 means a key name follows, not that the
// word stands alone.
struct EventName {
    K kind;
    const char* word;
    int numbers;  // after the word: position (2), id (1), id and position (3)
};
constexpr EventName kEvents[] = {
    {K::Pointer, "pointer", 2},    {K::ButtonDown, "button-down", 1},   {K::ButtonUp, "button-up", 1},
    {K::Scroll, "scroll", 2},      {K::TouchBegin, "touch-begin", 3},   {K::TouchMove, "touch-move", 3},
    {K::TouchEnd, "touch-end", 1}, {K::TouchCancel, "touch-cancel", 1}, {K::KeyDown, "key-down", 0},
    {K::KeyUp, "key-up", 0},
};

// Reads a recording file whole: only a regular file (a FIFO would wait for a writer, a device
// never ends) and only up to kMostRecordingBytes. Empty when read, else why not.
std::string ReadWhole(const std::filesystem::path& file, std::string& text) {
    // O_NONBLOCK lets the open of a FIFO return at once, so that the type check below can refuse
    // it. Using fstat on the open descriptor makes the file examined the same one that is read.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::string("cannot be read (") + std::strerror(errno) + ")";
    struct stat st {};
    std::string why;
    if (::fstat(fd, &st) != 0) {
        why = std::string("cannot be read (") + std::strerror(errno) + ")";
    } else if (!S_ISREG(st.st_mode)) {
        why = "not a regular file: a recording is a file tinttown --record wrote";
    } else {
        const std::string tooLarge =
            "larger than " + std::to_string(kMostRecordingBytes >> 20) + " MB: not a recording tinttown made";
        if (static_cast<uint64_t>(st.st_size) > kMostRecordingBytes) why = tooLarge;
        text.reserve(why.empty() ? static_cast<size_t>(st.st_size) : 0);
        char chunk[1 << 16];
        while (why.empty()) {  // up to the limit also when the file grows while it is read
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) why = std::string("cannot be read (") + std::strerror(errno) + ")";
            if (n <= 0) break;
            if (text.size() + static_cast<size_t>(n) > kMostRecordingBytes)
                why = tooLarge;
            else
                text.append(chunk, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    return why;
}

// Locale plays no part, and 64 characters hold any integer or shortest double, so the result needs
// no error check. A float of 160 becomes "160".
template <class T>
std::string Exact(T v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);  // shortest text that reads back the same
    return std::string(buf, r.ptr);
}

// Strict counterpart of Exact: the whole string must be one number that fits T. "12x", "+5" and
// the empty string are refused, as is "-1" for an unsigned T or 4294967296 for a 32-bit one.
// from_chars accepts "inf" and "nan", hence the finite test.
template <class T>
bool Number(const std::string& s, T& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    if (r.ec != std::errc() || r.ptr != e || s.empty()) return false;
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
    return true;
}

// The position in EnumNames serves as the enum value, so the names must be listed in value order
// from zero without gaps. The name at position 0 is not accepted, which makes a line naming it an
// error.
std::optional<engine::KeyCode> KeyFromName(const std::string& name) {
    int i = 0;
    for (const char* n : engine::EnumNames(engine::KeyCode{})) {
        if (name == n && i > 0) return static_cast<engine::KeyCode>(i);
        ++i;
    }
    return std::nullopt;
}

// Runs of white space count as one separator. A blank line gives an empty list, which
// ReadRecording must refuse before it looks at w[0].
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> w;
    std::istringstream in(line);
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

// What a line of each entry must look like, for the error text.
std::string Shape(const EventName& e) {
    std::string s = std::string("'") + e.word;
    if (e.numbers == 0) return s + " KEY'";
    if (e.numbers == 1)
        return s + (e.kind == K::ButtonDown || e.kind == K::ButtonUp ? " BUTTON'" : " FINGER'");
    if (e.numbers == 2) return s + " X Y'";
    return s + " FINGER X Y'";
}
}  // namespace

// The two tests on numbers combine: 1 writes the id, 2 the position, 3 both, so finger 4 touching
// at 540, 960 becomes "touch-begin 4 540 960". A kind with no row yields "unknown", a word
// ReadRecording refuses.
std::string EventLine(const engine::InputEvent& e) {
    for (const auto& n : kEvents) {
        if (n.kind != e.kind) continue;
        std::string s = n.word;
        if (n.numbers == 0) return s + " " + engine::KeyName(e.key);
        if (n.numbers != 2) s += " " + Exact(e.id);
        if (n.numbers >= 2) s += " " + Exact(e.position.x) + " " + Exact(e.position.y);
        return s;
    }
    return "unknown";
}

std::string ControlLine(Recording::Control c) {
    return c == Recording::Control::Pause ? "pause" : c == Recording::Control::Resume ? "resume" : "quit";
}

std::string FrameLine(double step) {
    return "frame " + Exact(step);
}

std::string ScreenLine(const Recording::Screen& s) {
    return "screen " + Exact(s.width) + " " + Exact(s.height) + " " + Exact(s.dpi);
}

// Errors from opening or reading the file carry just its name; parse errors add the line and, once
// a frame line has been read, the number of the latest frame, counted from 1.
RecordingRead ReadRecording(const std::filesystem::path& file, const std::string& expectedVersion,
                            bool allowUnfinished) {
    const std::string name = file.string();
    std::string text;
    if (std::string why = ReadWhole(file, text); !why.empty()) return {std::nullopt, name + ": " + why};

    Recording rec;
    int lineNo = 0;
    bool sawEnd = false;
    auto fail = [&](const std::string& why) {
        std::string where = name + " line " + std::to_string(lineNo);
        if (!rec.frames.empty()) where += " (frame " + std::to_string(rec.frames.size()) + ")";
        return RecordingRead{std::nullopt, where + ": " + why};
    };
    size_t pos = 0;
    bool nextFrameBegun = false;  // a crash cut the file in a frame line: the frames before are whole
    while (pos < text.size()) {
        ++lineNo;
        size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) {
            if (allowUnfinished && rec.frames.size() > 0) {  // the crash's half-written line
                // Only a fragment holding the full word counts. A shorter one such as "fra" leaves
                // the flag false, and the last frame is then dropped below.
                nextFrameBegun = text.compare(pos, 5, "frame") == 0;
                break;
            }
            return fail("truncated: the line stops without its end ('" + text.substr(pos, 40) + "')");
        }
        const std::string line = text.substr(pos, nl - pos);
        pos = nl + 1;
        const std::vector<std::string> w = Words(line);
        const std::string found = "found '" + line.substr(0, 60) + "'";
        if (sawEnd) return fail("nothing may follow the end line, " + found);
        if (lineNo == 1) {
            // Compared as a raw line, not by words, so an extra blank or a carriage return already
            // fails here.
            if (line != kRecordingMagic)
                return fail(std::string("not a tinttown recording: expected '") + kRecordingMagic + "', " +
                            found);
            continue;
        }
        if (lineNo == 2) {
            if (w.size() != 2 || w[0] != "version") return fail("expected 'version V', " + found);
            if (w[1] != expectedVersion)
                return fail("recorded by tinttown " + w[1] + ", this is tinttown " + expectedVersion +
                            ": a recording replays only on the version that made it");
            rec.version = w[1];
            continue;
        }
        if (lineNo == 3) {
            if (w.size() != 2 || w[0] != "seed" || !Number(w[1], rec.seed))
                return fail("expected 'seed N' with a whole number, " + found);
            continue;
        }
        if (w.empty()) return fail("empty line");
        const std::string& word = w[0];
        // Taken before this line is applied: a clock line after the third frame line is stored
        // with frame 3, one before any frame line with 0.
        const uint64_t framesSoFar = rec.frames.size();
        if (word == "frame") {
            Recording::Frame f;
            if (w.size() != 2 || !Number(w[1], f.step) || f.step < 0 || f.step > 1)
                return fail("expected 'frame STEP' with a step from 0 to 1 second, " + found);
            rec.frames.push_back(std::move(f));
        } else if (word == "clock" || word == "utc") {
            Recording::Reading r{framesSoFar, 0};
            if (w.size() != 2 || !Number(w[1], r.value))
                return fail("expected '" + word + " SECONDS', " + found);
            (word == "clock" ? rec.clock : rec.utc).push_back(r);
        } else if (word == "loads") {
            Recording::Reading r;
            if (w.size() != 3 || !Number(w[1], r.frame) || !Number(w[2], r.value) || r.value < 1)
                return fail("expected 'loads FRAME TICKET' with whole numbers, " + found);
            const Recording::Reading* last = rec.loads.empty() ? nullptr : &rec.loads.back();
            // A hand-over may name at most the frame about to start: after two frame lines, frame
            // 3 passes and frame 4 does not. Both numbers must rise strictly, so after "loads 3 7"
            // neither "loads 3 8" nor "loads 4 7" is accepted.
            if (r.frame > framesSoFar + 1 || (last && (r.frame <= last->frame || r.value <= last->value)))
                return fail(
                    "loads out of order: frames and tickets rise, and a frame hands over before the next "
                    "frame line, " +
                    found);
            rec.loads.push_back(r);
        } else if (word == "pause" || word == "resume" || word == "quit") {
            if (w.size() != 1) return fail("expected '" + word + "' alone, " + found);
            auto c = word == "pause"    ? Recording::Control::Pause
                     : word == "resume" ? Recording::Control::Resume
                                        : Recording::Control::Quit;
            (rec.frames.empty() ? rec.beforeFirstFrame : rec.frames.back().after).push_back(c);
        } else if (word == "end") {
            uint64_t n = 0;
            if (w.size() != 2 || !Number(w[1], n)) return fail("expected 'end FRAMES', " + found);
            if (n != framesSoFar)
                return fail("the end line counts " + w[1] + " frames, the file has " +
                            std::to_string(framesSoFar));
            sawEnd = true;
        } else if (word == "screen") {
            Recording::Screen s;
            // The size is stored in the latest frame, so one must exist. A second screen line in
            // the same frame replaces the first.
            if (rec.frames.empty()) return fail("a screen line before the first frame");
            if (w.size() != 4 || !Number(w[1], s.width) || !Number(w[2], s.height) || !Number(w[3], s.dpi) ||
                s.width < 1 || s.height < 1 || s.dpi <= 0)
                return fail("expected 'screen WIDTH HEIGHT DPI' with sizes of at least 1, " + found);
            rec.frames.back().screen = s;
        } else {
            const EventName* kind = nullptr;
            for (const auto& n : kEvents)
                if (word == n.word) kind = &n;
            if (!kind)
                return fail("unknown entry '" + word +
                            "' (expected frame, screen, an input event, clock, utc, loads, pause, resume, "
                            "quit or end)");
            if (rec.frames.empty()) return fail("an input event before the first frame, " + found);
            engine::InputEvent e;
            e.kind = kind->kind;
            const size_t want = kind->numbers == 0 ? 1 : static_cast<size_t>(kind->numbers);
            bool ok = w.size() == want + 1;
            if (ok && kind->numbers == 0) {
                auto key = KeyFromName(w[1]);
                ok = key.has_value();
                if (key) e.key = *key;
            } else if (ok) {
                // The index steps past the id when there is one: touch-move reads its id from w[1]
                // and its position from w[2] and w[3], while pointer starts its position at w[1].
                size_t i = 1;
                if (kind->numbers != 2) ok = Number(w[i++], e.id);
                if (ok && kind->numbers >= 2)
                    ok = Number(w[i], e.position.x) && Number(w[i + 1], e.position.y);
                // Buttons have a fixed range, checked here; finger ids pass at any value e.id can
                // hold.
                if (ok && (e.kind == K::ButtonDown || e.kind == K::ButtonUp))
                    ok = e.id >= 0 && e.id < engine::Input::kMouseButtons;
            }
            if (!ok) return fail("expected " + Shape(*kind) + ", " + found);
            rec.frames.back().events.push_back(e);
        }
    }
    if (lineNo < 3) {
        ++lineNo;
        return fail("truncated: the file stops before its " + std::string(lineNo == 1   ? "first line"
                                                                          : lineNo == 2 ? "version line"
                                                                                        : "seed line"));
    }
    if (!sawEnd && !allowUnfinished)
        return fail("truncated: no 'end FRAMES' line after frame " + std::to_string(rec.frames.size()) +
                    " (a recording left by a crash replays with --unfinished)");
    rec.finished = sawEnd;
    if (!sawEnd && !nextFrameBegun && !rec.frames.empty()) {
        // Cut inside its last frame: the readings and hand-overs the game made later in that frame
        // are missing, and replaying it would take another way. It goes, with what it has.
        const uint64_t whole = rec.frames.size() - 1;
        // Events, screen and controls leave with the frame; the lists are filtered by number. With
        // five frames read, whole is 4, so entries tagged 5 or higher go and those tagged 0 to 4
        // stay.
        rec.frames.pop_back();
        auto inWhole = [whole](std::vector<Recording::Reading>& readings) {
            std::erase_if(readings, [whole](const Recording::Reading& r) { return r.frame > whole; });
        };
        inWhole(rec.clock);
        inWhole(rec.utc);
        inWhole(rec.loads);
    }
    return {std::move(rec), {}};
}

}  // namespace tinttown_app
