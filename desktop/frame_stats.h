// FrameStats: the --stats figures. Frames are added with their real duration, the CPU time
// spent on them (frame logic and draw submission, without the wait for vsync) and their draw
// calls; once a second of real time has gathered, one line sums it up:
//   "stats: 59.9 fps, 2.41 ms cpu/frame, 38 draw calls/frame"
// Plain arithmetic on the times it is given, so tests drive it with made-up durations.
#pragma once
#include <string>

namespace desktop {

class FrameStats {
  public:
    // True with the summary in `line` when this frame completes a second (the counts restart).
    bool AddFrame(double frameSeconds, double cpuSeconds, int drawCalls, std::string* line);

    // Figures of the last completed second (0 before the first one).
    double fps() const { return lastFps; }
    double cpuMsPerFrame() const { return lastCpuMs; }
    double drawCallsPerFrame() const { return lastDrawCalls; }

  private:
    double elapsed = 0;
    double cpu = 0;
    long long draws = 0;
    int frames = 0;
    double lastFps = 0;
    double lastCpuMs = 0;
    double lastDrawCalls = 0;
};

}  // namespace desktop
