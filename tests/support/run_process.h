// Runs a shell command line for tests of whole programs: its exit code and what it wrote to stdout.
#pragma once
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace testsupport {

struct ProcessResult {
    int exitCode = -1;  // -1 when it could not start or did not exit normally
    std::string out;
};

inline ProcessResult RunProcess(const std::string& commandLine) {
    ProcessResult r;
    FILE* p = popen(commandLine.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace testsupport
