/*
 * Finds the pictures folder by asking a helper program, with a path under HOME as the fallback.
 * The child's standard output comes back through a pipe read against a deadline, and counts only
 * if the child then exits with status 0. A failed run yields an empty string, which the folder
 * lookup takes as its cue to fall back.
 */
#include "engine/platform/UserDirs.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

extern char** environ;

namespace tw {

std::string firstLineOf(const char* program, const char* arg, int timeoutMs) {
    int fds[2];
    // Close-on-exec keeps both pipe ends out of the child; the copy dup2 puts on its stdout lacks
    // the flag and stays open.
    if (pipe2(fds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(program), const_cast<char*>(arg), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held a write end, read() would never report end of file.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return {};
    }

    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool timedOut = false;
    for (;;) {
        // Recomputed each round, so interrupted polls and small chunks cannot stretch the
        // deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            timedOut = ready == 0;
            break;
        }
        char buf[512];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
        if (out.size() > 4096) break;  // a folder name is never that long
    }
    close(fds[0]);
    // Killed before waitpid, which would otherwise block until a hung child ended by itself.
    if (timedOut) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    if (auto nl = out.find('\n'); nl != std::string::npos) out.resize(nl);
    return out;
}

std::string userPicturesFolder() {
    const char* home = std::getenv("HOME");
    std::string homeDir = home ? home : "";
    while (homeDir.size() > 1 && homeDir.back() == '/') homeDir.pop_back();
    std::string answer = firstLineOf("xdg-user-dir", "PICTURES", 2000);
    while (answer.size() > 1 && answer.back() == '/') answer.pop_back();
    // Both sides have lost their trailing slashes: with HOME=/home/a/, the answer "/home/a" equals
    // homeDir and the result is /home/a/Pictures.
    if (!answer.empty() && answer.front() == '/' && answer != homeDir) return answer;
    if (homeDir.empty()) return {};
    return homeDir + "/Pictures";
}

} // namespace tw
