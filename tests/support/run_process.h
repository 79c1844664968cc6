// Runs a shell command line for tests of whole programs: its exit code and what it wrote to
// stdout. Every run has a deadline: a program that does not end by then is killed with its
// children, and the result says so, so a hang fails its test with a reason instead of holding
// up the test command until the harness's own timeout.
#pragma once
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

namespace testsupport {

// Below the test harness's 300 s per test, so the test's own message is what shows.
inline constexpr double kProcessDeadlineSeconds = 240;

struct ProcessResult {
    int exitCode = -1;  // -1 when it could not start, did not exit normally or was killed
    std::string out;
    bool timedOut = false;  // killed at the deadline
};

// Waits for `pid` to end until `seconds` have passed, then kills its process group (or the
// process alone when `group` is false) and reaps it. False when it had to be killed.
inline bool WaitForExit(pid_t pid, double seconds, int* status, bool group = false) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int s = 0;
    while (std::chrono::steady_clock::now() < end) {
        const pid_t r = waitpid(pid, &s, WNOHANG);
        if (r == pid || r < 0) {
            if (status) *status = s;
            return r == pid;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    group ? killpg(pid, SIGKILL) : kill(pid, SIGKILL);
    waitpid(pid, &s, 0);
    if (status) *status = s;
    return false;
}

inline ProcessResult RunProcess(const std::string& commandLine,
                                double deadlineSeconds = kProcessDeadlineSeconds) {
    ProcessResult r;
    int fds[2];
    if (pipe(fds) != 0) return r;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return r;
    }
    if (pid == 0) {
        setpgid(0, 0);  // its own group, so the deadline ends the program the shell started too
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execl("/bin/sh", "sh", "-c", commandLine.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    setpgid(pid, pid);
    close(fds[1]);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(deadlineSeconds);
    std::array<char, 4096> buf;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            r.timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;  // the deadline is checked above
        const ssize_t n = read(fds[0], buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // every writer closed stdout
        r.out.append(buf.data(), static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    const double rest = std::chrono::duration<double>(end - std::chrono::steady_clock::now()).count();
    if (r.timedOut) {
        killpg(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return r;
    }
    // Its stdout closed, but it may still be running: the same deadline holds.
    if (!WaitForExit(pid, rest > 0 ? rest : 0, &status, /*group=*/true)) {
        r.timedOut = true;
        return r;
    }
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace testsupport
