// Runs a piece of a test in a forked child, for what cannot be undone in the test process: a
// file-size limit, or running as an ordinary user. As root, permission bits do not stop writes,
// so the child gives up root first and the files it works on are handed to that user; the tests
// then see what a player sees on their own device. The child cannot use GoogleTest's assertions;
// it records failed checks as text and the parent reports them.
#pragma once
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

namespace services_test {

// The user a root test process becomes in its child ("nobody" on most systems).
constexpr uid_t kOrdinaryUser = 65534;

inline bool RunningAsRoot() {
    return geteuid() == 0;
}

// Gives dir and everything in it to the child's user; nothing to do when not root.
inline bool HandToChildUser(const std::filesystem::path& dir) {
    if (!RunningAsRoot()) return true;
    if (chown(dir.c_str(), kOrdinaryUser, kOrdinaryUser) != 0) return false;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (lchown(e.path().c_str(), kOrdinaryUser, kOrdinaryUser) != 0) return false;
    return true;
}

class ChildChecks {
  public:
    void Expect(bool ok, const std::string& what, int line) {
        if (!ok) failures << "line " << line << ": " << what << '\n';
    }
    template <typename A, typename B>
    void ExpectEq(const A& actual, const B& expected, const std::string& what, int line) {
        if (actual == expected) return;
        failures << "line " << line << ": " << what << " is " << actual << ", expected " << expected << '\n';
    }
    std::string Text() const { return failures.str(); }

  private:
    std::ostringstream failures;
};

#define CHILD_EXPECT(checks, condition) (checks).Expect((condition), #condition, __LINE__)
#define CHILD_EXPECT_EQ(checks, actual, expected) (checks).ExpectEq((actual), (expected), #actual, __LINE__)

// Runs body in a child (as the ordinary user when root) and returns its failed checks, one per
// line; empty when all held. A child that could not give up root, or that died, is a failure too.
inline std::string RunInChild(const std::function<void(ChildChecks&)>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "cannot make a pipe\n";
    const pid_t child = fork();
    if (child < 0) return "cannot fork\n";
    if (child == 0) {
        close(fds[0]);
        ChildChecks checks;
        if (RunningAsRoot() && (setgroups(0, nullptr) != 0 || setgid(kOrdinaryUser) != 0 ||
                                setuid(kOrdinaryUser) != 0 || geteuid() == 0))
            checks.Expect(false, "the child could not give up root", __LINE__);
        else
            body(checks);
        const std::string text = checks.Text();
        size_t written = 0;
        while (written < text.size()) {
            const ssize_t n = write(fds[1], text.data() + written, text.size() - written);
            if (n <= 0) _exit(2);
            written += static_cast<size_t>(n);
        }
        _exit(0);
    }
    close(fds[1]);
    std::string text;
    char buffer[512];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        text += "the child ended with status " + std::to_string(status) + '\n';
    return text;
}

// A soft limit on the size of any file the process writes, as a full disk behaves: a write past it
// fails (EFBIG, or short). SIGXFSZ is ignored, as it would otherwise end the process there.
inline bool LimitFileSize(rlim_t bytes) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
    limit.rlim_cur = bytes;
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

inline bool LiftFileSizeLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
    limit.rlim_cur = limit.rlim_max;
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

}  // namespace services_test
