// One line per measured figure, in a form both a reader and scripts/perf_report.sh can take:
//   figure | <what> | <value> <unit> | <budget or "reported"> | met / MISSED / -
// A Figures collects the lines of one program's budget checks and remembers whether any budget
// was missed, so CheckBudgets can end with `return figures.ok();`.
#pragma once
#include <time.h>

#include <algorithm>
#include <string>
#include <vector>

namespace bench {

class Figures {
  public:
    // A figure with an upper bound: met when value <= limit.
    void AtMost(const std::string& what, double value, const char* unit, double limit);
    // A count that must be zero (allocations in steady frames).
    void None(const std::string& what, long long count, const char* unit);
    // A figure that has no budget of its own.
    void Reported(const std::string& what, double value, const char* unit);
    // A condition the measurement depends on (the scene reached the state it measures).
    void Require(const std::string& what, bool held);

    bool ok() const { return allMet; }

  private:
    bool allMet = true;
};

// CPU time of the calling thread, in milliseconds: the noisy neighbours of a shared machine
// take wall time from a frame but not this.
inline double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

inline double WallMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The median of the values (the upper one of an even count); 0 for none. Sorts the copy it gets.
inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline double Largest(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

inline double Smallest(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

}  // namespace bench
