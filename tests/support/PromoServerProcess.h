#pragma once
// tools/promo-server (the development promotion server) on a free loopback port, for as long
// as the object lives: for end-to-end tests and benchmarks that want its real answers.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace twtest {

class PromoServerProcess {
public:
    // `tool`: the path of tools/promo-server; `answer`: one of its --answer names.
    PromoServerProcess(const std::string& tool, const std::string& answer) {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            close(out[0]);
            execlp("python3", "python3", tool.c_str(), "--port", "0", "--answer", answer.c_str(), (char*)nullptr);
            _exit(127);
        }
        close(out[1]);
        // First line: "promo-server: http://127.0.0.1:PORT".
        FILE* f = fdopen(out[0], "r");
        char line[256] = {0};
        if (f && std::fgets(line, sizeof line, f)) {
            std::string s(line);
            if (auto at = s.find("http://"); at != std::string::npos)
                base_ = s.substr(at, s.find_last_not_of("\r\n") - at + 1);
        }
        if (f) std::fclose(f);
    }
    ~PromoServerProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    PromoServerProcess(const PromoServerProcess&) = delete;
    PromoServerProcess& operator=(const PromoServerProcess&) = delete;

    // Its address, or empty when it did not start.
    const std::string& base() const { return base_; }

private:
    pid_t pid_ = -1;
    std::string base_;
};

} // namespace twtest
