// Recordings: every entry reads back as written, and a damaged, truncated or foreign file is
// refused with the line, the frame, what was expected and what was found.
#include "app/recording.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

using namespace tinttown_app;
using K = engine::InputEvent::Kind;

namespace {
// Builds recordings as text, writes each to a temporary directory and reads it back through
// ReadRecording, which gives either a Recording or a one-line error. The first test formats
// entries with the app's own line writers to prove the round trip; the others spell out damaged,
// oversized or cut-off input by hand. The fixture gives each test a fresh directory and removes it
// afterwards.
class RecordingFile : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/tinttown-recording-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Each call overwrites the same run.rec, so a path from an earlier call then names the new
    // text. The stream is a temporary, closed at the end of its statement, so the text is on disk
    // before the path is returned.
    std::filesystem::path Write(const std::string& text) {
        std::filesystem::path p = dir / "run.rec";
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    std::filesystem::path dir;
};

const std::string kHead = std::string(kRecordingMagic) + "\nversion 1.2.3\nseed 77\n";

// The id is the button for button events and the finger for touches; kinds that use neither leave
// it 0.
engine::InputEvent Event(K kind, float x, float y, int id = 0, engine::KeyCode key = engine::KeyCode::None) {
    engine::InputEvent e;
    e.kind = kind;
    e.position = {x, y};
    e.id = id;
    e.key = key;
    return e;
}
}  // namespace

TEST_F(RecordingFile, EveryEntryReadsBackAsWritten) {
    const std::vector<engine::InputEvent> events = {
        Event(K::Pointer, 540.25f, 0.1f),
        Event(K::ButtonDown, 0, 0, 2),
        Event(K::ButtonUp, 0, 0, 1),
        Event(K::Scroll, -1.5f, 3),
        Event(K::TouchBegin, 10.5f, 20, 4),
        Event(K::TouchMove, 11, 21.75f, 4),
        Event(K::TouchEnd, 0, 0, 4),
        Event(K::TouchCancel, 0, 0, 5),
        Event(K::KeyDown, 0, 0, 0, engine::KeyCode::Space),
        Event(K::KeyUp, 0, 0, 0, engine::KeyCode::F11),
    };
    // The sum is 0.30000000000000004 as a double; a writer that rounded it to 0.3 would fail the
    // exact comparison below.
    const double step = 0.1 + 0.2;  // not a short decimal: the text must still be exact
    std::string text = kHead + "clock 5\n" + FrameLine(step) + "\n" + ScreenLine({540, 960, 96.5f}) + "\n";
    for (const auto& e : events) text += EventLine(e) + "\n";
    // The clock reading between pause and resume checks that readings and controls are gathered
    // apart: both controls still land in the first frame, in order. The tickets go from 1 to 3, so
    // they may skip numbers.
    text += "utc 9\nloads 1 1\npause\nclock 6\nresume\n" + FrameLine(1.0 / 60) + "\nloads 2 3\nquit\nend 2\n";

    RecordingRead read = ReadRecording(Write(text), "1.2.3");
    ASSERT_TRUE(read.recording) << read.error;
    const Recording& r = *read.recording;
    EXPECT_EQ(r.seed, 77u);
    EXPECT_TRUE(r.finished);
    ASSERT_EQ(r.frames.size(), 2u);
    EXPECT_EQ(r.frames[0].step, step);
    EXPECT_EQ(r.frames[1].step, 1.0 / 60);
    ASSERT_TRUE(r.frames[0].screen);
    EXPECT_EQ(r.frames[0].screen->dpi, 96.5f);
    ASSERT_EQ(r.frames[0].events.size(), events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        const auto& got = r.frames[0].events[i];
        EXPECT_EQ(got.kind, events[i].kind) << i;
        EXPECT_EQ(got.id, events[i].id) << i;
        EXPECT_EQ(got.key, events[i].key) << i;
        // Only these kinds carry a position worth comparing; the other events above were made with
        // 0, 0 as filler.
        const bool placed = got.kind == K::Pointer || got.kind == K::Scroll || got.kind == K::TouchBegin ||
                            got.kind == K::TouchMove;
        if (placed) {
            EXPECT_EQ(got.position.x, events[i].position.x) << i;
            EXPECT_EQ(got.position.y, events[i].position.y) << i;
        }
    }
    using C = Recording::Control;
    EXPECT_EQ(r.frames[0].after, (std::vector<C>{C::Pause, C::Resume}));
    EXPECT_EQ(r.frames[1].after, (std::vector<C>{C::Quit}));
    // Readings keep the frame they were taken after: the load's before the first frame.
    ASSERT_EQ(r.clock.size(), 2u);
    // A reading's frame is the number of frame lines before it: clock 5 stands ahead of the first,
    // so 0, and clock 6 after one, so 1.
    EXPECT_EQ(r.clock[0].frame, 0u);
    EXPECT_EQ(r.clock[1].frame, 1u);
    EXPECT_EQ(r.clock[1].value, 6);
    ASSERT_EQ(r.utc.size(), 1u);
    EXPECT_EQ(r.utc[0].value, 9);
    // Hand-overs name their frame: a poll may come before the frame's line is written.
    ASSERT_EQ(r.loads.size(), 2u);
    EXPECT_EQ(r.loads[0].frame, 1u);
    EXPECT_EQ(r.loads[0].value, 1);
    EXPECT_EQ(r.loads[1].value, 3);
}

TEST_F(RecordingFile, DamagedTruncatedAndForeignFilesAreRefusedSayingWhere) {
    const std::string frame = "frame 0.5\n";
    struct Case {
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"", "line 1: truncated: the file stops before its first line"},
        {std::string(kRecordingMagic) + "\nversion 1.2.3\n",
         "line 3: truncated: the file stops before its seed line"},
        {kHead + frame + "pointer 1 2\nend 1",
         "line 6 (frame 1): truncated: the line stops without its end ('end 1')"},
        {kHead + frame + "pointer 1 2\n", "line 5 (frame 1): truncated: no 'end FRAMES' line after frame 1"},
        {kHead + frame + "end 2\n", "line 5 (frame 1): the end line counts 2 frames, the file has 1"},
        {kHead + "end 0\nframe 1\n", "line 5: nothing may follow the end line, found 'frame 1'"},
        {"tinttown-recording 2\n",
         "line 1: not a tinttown recording: expected 'tinttown-recording 1', found "
         "'tinttown-recording 2'"},
        {std::string(kRecordingMagic) + "\nversion 1.1.0\nseed 1\nend 0\n",
         "line 2: recorded by tinttown 1.1.0, this is tinttown 1.2.3"},
        {std::string(kRecordingMagic) + "\nversion 1.2.3\nseed -4\n",
         "line 3: expected 'seed N' with a whole number"},
        {kHead + "pointer 1 2\n", "line 4: an input event before the first frame, found 'pointer 1 2'"},
        {kHead + frame + frame + "pointer 1 x\n",
         "line 6 (frame 2): expected 'pointer X Y', found 'pointer 1 x'"},
        {kHead + frame + "button-down 3\n",
         "line 5 (frame 1): expected 'button-down BUTTON', found 'button-down 3'"},
        {kHead + frame + "key-down Spacebar\n",
         "line 5 (frame 1): expected 'key-down KEY', found 'key-down Spacebar'"},
        {kHead + frame + "touch-move 1 2\n", "expected 'touch-move FINGER X Y', found 'touch-move 1 2'"},
        {kHead + frame + "jump 3\n", "line 5 (frame 1): unknown entry 'jump'"},
        {kHead + "frame 7\n", "line 4: expected 'frame STEP' with a step from 0 to 1 second"},
        {kHead + "frame nan\n", "expected 'frame STEP' with a step from 0 to 1 second, found 'frame nan'"},
        {kHead + frame + "screen 0 960 96\n", "expected 'screen WIDTH HEIGHT DPI' with sizes of at least 1"},
        {kHead + frame + "\n", "line 5 (frame 1): empty line"},
        {kHead + frame + "loads 1\n", "line 5 (frame 1): expected 'loads FRAME TICKET' with whole numbers"},
        {kHead + frame + "loads 1 0\n",
         "expected 'loads FRAME TICKET' with whole numbers, found 'loads 1 0'"},
        {kHead + frame + "loads 3 1\n", "line 5 (frame 1): loads out of order"},
        {kHead + frame + "loads 1 2\n" + frame + "loads 2 2\n", "line 7 (frame 2): loads out of order"},
    };
    for (const Case& c : cases) {
        RecordingRead read = ReadRecording(Write(c.text), "1.2.3");
        EXPECT_FALSE(read.recording) << c.says;
        EXPECT_NE(read.error.find(c.says), std::string::npos)
            << "expected: " << c.says << "\n   found: " << read.error;
        // The error must stay a single line even when it quotes the offending entry.
        EXPECT_EQ(read.error.find('\n'), std::string::npos) << read.error;
    }
    EXPECT_NE(
        ReadRecording(dir / "missing.rec", "1.2.3").error.find("missing.rec: cannot be read (No such file"),
        std::string::npos);
}

// For the device and the pipe, a reader that skipped the file type check would hang this test or
// exhaust memory, not fail an expectation.
TEST_F(RecordingFile, OnlyARegularFileUpToTheSizeLimitIsRead) {
    const std::filesystem::path fifo = dir / "pipe.rec";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Larger than the limit without taking the disk: a sparse file.
    const std::filesystem::path huge = Write(kHead);
    // One byte over the limit is the smallest size that must be refused.
    std::filesystem::resize_file(huge, kMostRecordingBytes + 1);
    const struct {
        std::filesystem::path file;
        std::string says;
    } cases[] = {
        {"/dev/zero", "/dev/zero: not a regular file"},  // would be read without end
        {fifo, "pipe.rec: not a regular file"},          // would wait for a writer
        {dir, "not a regular file"},
        {huge, "larger than 256 MB: not a recording tinttown made"},
    };
    for (const auto& c : cases) {
        RecordingRead read = ReadRecording(c.file, "1.2.3");
        EXPECT_FALSE(read.recording) << c.file;
        EXPECT_NE(read.error.find(c.says), std::string::npos)
            << "expected: " << c.says << "\n   found: " << read.error;
    }
}

TEST_F(RecordingFile, ACrashLeftRecordingReplaysUpToItsLastWholeLineWhenAskedTo) {
    // The last line has no newline and is dropped, but its beginning shows that the second frame
    // was over. Both frames therefore stay, the second with its pointer event.
    const std::string text = kHead + "frame 0.5\nclock 3\nframe 0.5\npointer 4 5\nframe 0.";
    EXPECT_FALSE(ReadRecording(Write(text), "1.2.3").recording);
    RecordingRead read = ReadRecording(Write(text), "1.2.3", /*allowUnfinished=*/true);
    ASSERT_TRUE(read.recording) << read.error;
    EXPECT_FALSE(read.recording->finished);
    ASSERT_EQ(read.recording->frames.size(), 2u);
    EXPECT_EQ(read.recording->frames[1].events.size(), 1u);

    // Cut inside a frame (no next frame line begun), the last frame may lack readings the game
    // made in it: it is left out with its readings and hand-overs, or its replay would differ.
    for (const std::string cut : {"utc 10\n", "utc 10\nutc 1", "", "loads 2 2\n"}) {
        // Here nothing follows the second frame but its own entries, so only the first frame
        // survives, with clock 3 and loads 1 1. The cuts end after a whole reading, inside a
        // reading, right after the frame line and after a hand-over; the result must be the same
        // for each.
        const std::string inFrame = kHead + "frame 0.5\nclock 3\nloads 1 1\nframe 0.5\n" + cut;
        RecordingRead r = ReadRecording(Write(inFrame), "1.2.3", /*allowUnfinished=*/true);
        ASSERT_TRUE(r.recording) << r.error;
        EXPECT_EQ(r.recording->frames.size(), 1u) << cut;
        EXPECT_TRUE(r.recording->utc.empty()) << cut;
        EXPECT_EQ(r.recording->clock.size(), 1u) << cut;
        EXPECT_EQ(r.recording->loads.size(), 1u) << cut;
    }
}
