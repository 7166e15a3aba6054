#include "engine/net/NetworkSwitch.h"

#include <atomic>

namespace tw::network {

namespace {
// Read on the transfer threads.
std::atomic<bool> g_allowed{true};
} // namespace

void setAllowed(bool on) { g_allowed = on; }
bool allowed() { return g_allowed; }

} // namespace tw::network
