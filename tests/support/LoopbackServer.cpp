#include "tests/support/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace twtest {

namespace {

// Bounds both the accepting loop and a held reply, so a test that never calls release() cannot
// hang for ever.
constexpr auto kMaxLifetime = std::chrono::seconds(180);

// A socket bound to 127.0.0.1 on a port the system picks.
int bindLoopback(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        throw std::runtime_error("bind");
    }
    // Port 0 let the system choose, so the real number has to be read back from the socket.
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

// send() may take only part of the data, so it is repeated from where it stopped. MSG_NOSIGNAL
// turns a client that has hung up into a false result instead of a signal that would end the test
// program.
bool sendAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t k = ::send(fd, p, n, MSG_NOSIGNAL);
        if (k <= 0) return false;
        p += k;
        n -= static_cast<size_t>(k);
    }
    return true;
}

const char* reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 404: return "Not Found";
        default: return "Status";
    }
}

} // namespace

// The socket listens before the constructor returns, so a client may connect at once. The handler
// runs on the connection threads, possibly several at a time, so state it shares needs its own
// locking.
LoopbackServer::LoopbackServer(Handler handler) : handler_(std::move(handler)) {
    listenFd_ = bindLoopback(port_);
    if (::listen(listenFd_, 16) != 0) throw std::runtime_error("listen");
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackServer::~LoopbackServer() {
    {
        // Set under the mutex, so a thread that has just checked stop_ and is about to sleep
        // cannot miss the wake-up.
        std::lock_guard<std::mutex> lk(mu_);
        stop_ = true;
    }
    cv_.notify_all();
    // The acceptor goes first: after that nobody adds to the list, and it can be walked and
    // joined.
    acceptor_.join();
    for (auto& t : connections_) t.join();
    ::close(listenFd_);
}

std::string LoopbackServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackServer::release() {
    {
        std::lock_guard<std::mutex> lk(mu_);
        // Never set back, so held replies asked for after release() go out without waiting.
        released_ = true;
    }
    cv_.notify_all();
}

// True means the full time went by; false means the server is stopping and the reply should be
// given up.
bool LoopbackServer::waitFor(std::chrono::milliseconds d) {
    std::unique_lock<std::mutex> lk(mu_);
    return !cv_.wait_for(lk, d, [this] { return stop_.load(); });
}

bool LoopbackServer::waitForRelease() {
    std::unique_lock<std::mutex> lk(mu_);
    cv_.wait_for(lk, kMaxLifetime, [this] { return stop_ || released_; });
    return !stop_ && released_;
}

void LoopbackServer::acceptLoop() {
    const auto deadline = std::chrono::steady_clock::now() + kMaxLifetime;
    while (!stop_ && std::chrono::steady_clock::now() < deadline) {
        pollfd p{listenFd_, POLLIN, 0};
        // Waits at most 50 ms at a time, so that stop_ and the deadline are noticed without any
        // client.
        if (::poll(&p, 1, 50) <= 0) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // Only this thread touches the list until the destructor joins it.
        connections_.emplace_back([this, fd] {
            serve(fd);
            ::close(fd);
        });
    }
}

void LoopbackServer::serve(int fd) {
    // A client that connects and sends nothing is dropped after 5 s, which also limits how long
    // the destructor waits for its thread.
    timeval tv{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    std::string head;
    char buf[2048];
    // The head may arrive in pieces, so reading goes on until its blank line, or until 64 KB have
    // come without one.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 64 * 1024) {
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return;
        head.append(buf, static_cast<size_t>(n));
    }
    // Counted once the head is read and before the handler runs, so delayed, held and reset
    // replies count too.
    ++requests_;
    // "GET /path HTTP/1.1"
    size_t a = head.find(' ');
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 2 characters from 4,
    // "/a". Without a second space the path is "/".
    size_t b = a == std::string::npos ? a : head.find(' ', a + 1);
    std::string path = b == std::string::npos ? "/" : head.substr(a + 1, b - a - 1);

    Reply r = handler_(path);
    if (r.reset) {
        linger l{1, 0};  // closing now sends a reset
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        return;
    }
    if (r.delay.count() > 0 && !waitFor(r.delay)) return;
    if (r.held && !waitForRelease()) return;

    std::string out = "HTTP/1.1 " + std::to_string(r.status) + " " + reason(r.status) + "\r\n";
    for (auto& [k, v] : r.headers) out += k + ": " + v + "\r\n";
    // The length is the full one even when cutAfter shortens the body: 10 bytes cut after 4, with
    // no fill, announce 10 and send 4, so the client can tell that the reply broke off.
    if (r.announceLength) out += "Content-Length: " + std::to_string(r.body.size() + r.fillBytes) + "\r\n";
    out += "Connection: close\r\n\r\n";
    if (!sendAll(fd, out.data(), out.size())) return;
    const size_t n = std::min(r.cutAfter, r.body.size());
    if (r.perByte.count() > 0) {
        // Each byte is followed by a pause, which ends early when the server stops.
        for (size_t i = 0; i < n; ++i)
            if (!sendAll(fd, r.body.data() + i, 1) || !waitFor(r.perByte)) return;
    } else if (!sendAll(fd, r.body.data(), n)) {
        return;
    }
    // The fill is sent from one reused block, so a huge reply needs little memory: 150000 bytes go
    // as 65536, 65536 and 18928.
    const std::string chunk(64 * 1024, 'x');
    for (size_t left = r.fillBytes; left > 0 && !stop_;) {
        size_t k = std::min(left, chunk.size());
        if (!sendAll(fd, chunk.data(), k)) return;
        left -= k;
    }
    ::shutdown(fd, SHUT_WR);
}

// Holding the port keeps other programs off it, so connections are refused for as long as this
// object lives.
RefusingPort::RefusingPort() { fd_ = bindLoopback(port_); }  // bound, never listening

RefusingPort::~RefusingPort() { ::close(fd_); }

std::string RefusingPort::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

} // namespace twtest
