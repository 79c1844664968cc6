// The shared main of the benchmark programs: runs the registered benchmarks, then the program's
// own budget checks, and exits 1 when one was missed (2 for arguments the library does not know).
#pragma once

namespace bench {

int RunBenchmarksThenBudgets(int argc, char** argv, bool (*checkBudgets)());

}  // namespace bench
