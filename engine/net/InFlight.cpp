#include "engine/net/InFlight.h"

#include <atomic>

namespace tw::network {

namespace {
std::atomic<int> g_inFlight{0};
} // namespace

int transfersInFlight() { return g_inFlight.load(); }

detail::InFlightToken::InFlightToken() { ++g_inFlight; }
detail::InFlightToken::~InFlightToken() { --g_inFlight; }

} // namespace tw::network
