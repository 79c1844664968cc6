// The real program run as a child process by the start-up benchmarks: its wall time, CPU time
// and peak resident memory from the kernel's accounting of the finished child, a data dir filled
// with a stored street as the game would leave it, and the run's log.
#pragma once
#include <string>
#include <vector>

namespace bench {

struct ProgramRun {
    bool ok = false;  // started and exited with 0
    double wallMs = 0;
    double cpuMs = 0;  // the child's user + system time
    double peakMb = 0;
};

// Runs `argv` (the program first), its output thrown away, and waits for it.
ProgramRun RunProgram(const std::vector<std::string>& argv);

// A data dir with `houses` stored houses, committed to its file; false when it cannot be made.
bool FillDataDir(const std::string& dir, int houses);

// The text of the run's log in `dir` (empty when there is none).
std::string ReadLog(const std::string& dir);

}  // namespace bench
