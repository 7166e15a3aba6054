#pragma once
#include <atomic>

namespace tw::network {

// A machine's owner may forbid the game the network. Off, every transfer of the HTTP
// client and the file downloader fails at once, before any connection is made, as a
// transfer to an unreachable host does. The game asks for nothing while it is off; this
// is what holds should something ask all the same. One per context; read on the transfer
// threads.
class NetworkSwitch {
public:
    void setAllowed(bool on) { allowed_ = on; }
    bool isAllowed() const { return allowed_; }

private:
    std::atomic<bool> allowed_{true};
};

} // namespace tw::network
