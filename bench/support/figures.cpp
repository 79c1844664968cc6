/*
 * Prints figures as pipe-separated lines and remembers misses: a failed check clears allMet, and
 * nothing here sets it back, so one miss decides the final verdict.
 */
#include "support/figures.h"

#include <cstdio>

namespace bench {
namespace {
// Enough digits for a microsecond figure and a megabyte one alike.
void Print(const std::string& what, double value, const char* unit, const std::string& budget,
           const char* verdict) {
    std::printf("figure | %s | %.4g %s | %s | %s\n", what.c_str(), value, unit, budget.c_str(), verdict);
}
}  // namespace

void Figures::AtMost(const std::string& what, double value, const char* unit, double limit) {
    char budget[64];
    std::snprintf(budget, sizeof budget, "<= %g %s", limit, unit);
    // The limit itself passes: 50 against a limit of 50 is met. A NaN compares false and so is a
    // miss.
    const bool met = value <= limit;
    Print(what, value, unit, budget, met ? "met" : "MISSED");
    if (!met) allMet = false;
}

void Figures::None(const std::string& what, long long count, const char* unit) {
    const bool met = count == 0;
    Print(what, static_cast<double>(count), unit, "0", met ? "met" : "MISSED");
    if (!met) allMet = false;
}

void Figures::Reported(const std::string& what, double value, const char* unit) {
    Print(what, value, unit, "reported", "-");
}

void Figures::Require(const std::string& what, bool held) {
    // A condition that held prints nothing; a line appears just for a failure.
    if (held) return;
    std::printf("figure | %s | not reached | - | MISSED\n", what.c_str());
    allMet = false;
}

}  // namespace bench
