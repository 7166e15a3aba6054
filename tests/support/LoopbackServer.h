#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace twtest {

// How the server answers one request.
struct Reply {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    // false: no Content-Length; the body ends when the connection closes.
    bool announceLength = true;
    // Close the connection after this many body bytes (the announced length stays whole).
    size_t cutAfter = std::string::npos;
    // Wait this long before answering (a stalled server).
    std::chrono::milliseconds delay{0};
    // Wait for release() before answering.
    bool held = false;
    // After the body, this many filler bytes, sent in chunks (a huge answer without
    // holding it in memory).
    size_t fillBytes = 0;
    // Send the body one byte at a time with this pause between bytes (a dribbling server).
    std::chrono::milliseconds perByte{0};
    // Read the request, then drop the connection with a reset instead of answering.
    bool reset = false;
};

// A tiny HTTP/1.1 server on 127.0.0.1 and a free port, one thread per connection.
// It stops when destroyed, or by itself after a minute so a broken test cannot hang.
class LoopbackServer {
public:
    using Handler = std::function<Reply(const std::string& path)>;
    explicit LoopbackServer(Handler handler);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const;
    // Requests received so far (counted when their headers have arrived).
    int requestCount() const { return requests_; }
    // Lets every held reply go, now and later.
    void release();

private:
    void acceptLoop();
    void serve(int fd);
    // Sleeps up to `d`, or until the server stops; false when it stopped.
    bool waitFor(std::chrono::milliseconds d);
    bool waitForRelease();

    Handler handler_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<int> requests_{0};
    std::atomic<bool> stop_{false};
    std::mutex mu_;
    std::condition_variable cv_;
    bool released_ = false;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

// A loopback port where nothing listens: connecting to it is refused.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    std::string url(const std::string& path) const;

private:
    int fd_ = -1;
    int port_ = 0;
};

} // namespace twtest
