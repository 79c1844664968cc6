// Recording: what one run took from outside, so that a replay plays the same run again. A text
// file, one entry a line, written as the run goes (docs/REPLAY.md has the whole format):
//
//   tinttown-recording 1            the format
//   version 0.18.0                  the game that recorded it: another version is refused
//   seed 1234                       the random seed the run used
//   clock 63908236800               a reading of the local wall clock (civil seconds)
//   utc 1766620800                  a reading of the UTC clock (analytics time stamps)
//   frame 0.016666666666666666      one frame and its step in seconds, exact
//   screen 1080 1920 160            the screen as the frame starts (when it changed)
//   pointer 540 960                 the input events the frame latched, in order: pointer,
//   button-down 0 / button-up 0     scroll, touch-begin/-move/-end/-cancel, key-down/-up
//   pause / resume / quit           the app lost focus, got it back, quit (between frames)
//   loads 120 7                     frame 120 handed the asynchronous loads through the loader's
//                                   ticket 7 over (the window hands a load over when it is read)
//   end 4321                        the run ended normally after this many frames
//
// A reading belongs to the frame it follows (before the first frame line: the scene's load).
// ReadRecording checks the whole file before anything plays and names the first fault: its
// line, the frame it is in, what was expected and what was found.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/input_event.h"

namespace tinttown_app {

inline constexpr const char* kRecordingMagic = "tinttown-recording 1";

struct Recording {
    enum class Control { Pause, Resume, Quit };
    struct Screen {
        int width = 0, height = 0;
        float dpi = 0;
    };
    struct Frame {
        double step = 0;
        std::optional<Screen> screen;
        std::vector<engine::InputEvent> events;
        std::vector<Control> after;  // pause, resume, quit between this frame and the next
    };
    struct Reading {
        uint64_t frame = 0;  // frames run before it was taken
        int64_t value = 0;
    };
    std::string version;
    uint32_t seed = 0;
    std::vector<Control> beforeFirstFrame;
    std::vector<Frame> frames;
    std::vector<Reading> clock, utc;
    std::vector<Reading> loads;  // frame and the last loader ticket it handed over, rising
    bool finished = false;       // has its end line
};

struct RecordingRead {
    std::optional<Recording> recording;
    std::string error;  // one line, when recording is empty
};

// Recordings are read whole into memory, from regular files only: a file past this is refused.
inline constexpr uint64_t kMostRecordingBytes = uint64_t(256) << 20;
// With allowUnfinished, a file that stops without its end line (left by a crash) is accepted up
// to its last whole line; otherwise that is refused as truncated.
RecordingRead ReadRecording(const std::filesystem::path& file, const std::string& expectedVersion,
                            bool allowUnfinished = false);

// The lines the recorder writes (without the newline).
std::string EventLine(const engine::InputEvent& event);
std::string ControlLine(Recording::Control control);
std::string FrameLine(double step);
std::string ScreenLine(const Recording::Screen& screen);

}  // namespace tinttown_app
