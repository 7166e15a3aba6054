// UrlOpener::execLauncher: how the desktop starts a browser for a link (a browser page
// has its own, web/ExecLauncher.cpp).
#include <fcntl.h>
#include <linux/close_range.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/OpenUrl.h"

extern char** environ;

namespace tw {

namespace {

// The program's path, looked up in PATH the way execvp would, done before fork so the
// child only makes system calls.
std::string findProgram(const std::string& program) {
    if (program.find('/') != std::string::npos) return program;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        std::string full = (dir.empty() ? std::string(".") : dir) + "/" + program;
        if (access(full.c_str(), X_OK) == 0) return full;
        start = end + 1;
    }
    return "";
}

} // namespace

// Double fork: the middle child starts the opener and exits at once, so the opener is
// adopted by init, which reaps it whenever it ends; we wait only for the middle child,
// which takes microseconds. A close-on-exec pipe tells us whether the exec happened:
// it closes without a word on success and carries errno on failure.
bool UrlOpener::execLauncher(const std::string& program, const std::string& url) {
    std::string path = findProgram(program);
    if (path.empty()) {
        tw::log("open-url: no program %s", program.c_str());
        return false;
    }
    std::string arg0 = program, arg1 = url;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        tw::log("open-url: cannot start %s", program.c_str());
        return false;
    }
    pid_t middle = fork();
    if (middle < 0) {
        close(fds[0]);
        close(fds[1]);
        tw::log("open-url: cannot start %s", program.c_str());
        return false;
    }
    if (middle == 0) {
        // Only async-signal-safe calls from here on: other threads may hold locks.
        close(fds[0]);
        pid_t opener = fork();
        if (opener != 0) {
            if (opener < 0) {
                int err = errno;
                (void)!write(fds[1], &err, sizeof err);
            }
            _exit(0);
        }
        setsid();  // the browser outlives the game and ignores its terminal's signals
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        signal(SIGPIPE, SIG_DFL);
        // Our windows, sockets and sound device are not the browser's business.
        syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC);
        execve(path.c_str(), argv, environ);
        int err = errno;
        (void)!write(fds[1], &err, sizeof err);
        _exit(127);
    }
    close(fds[1]);
    int status = 0;
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {}
    int err = 0;
    ssize_t n;
    while ((n = read(fds[0], &err, sizeof err)) < 0 && errno == EINTR) {}
    close(fds[0]);
    if (n > 0) {
        tw::log("open-url: could not start %s: %s", program.c_str(), std::strerror(err));
        return false;
    }
    return true;
}

} // namespace tw
