#include "engine/net/InFlight.h"

#include <mutex>

#include "engine/base/MainQueue.h"

namespace tw::network {

namespace {
// One lock for both counts and the post, taken before the main queue's own and never
// while holding it (the queue runs and clears its items outside its lock).
std::mutex g_mu;
InFlightCounts g_counts;
} // namespace

InFlightCounts inFlightCounts() {
    std::lock_guard<std::mutex> lk(g_mu);
    return g_counts;
}

int transfersInFlight() { return inFlightCounts().inFlight; }

detail::InFlightToken::InFlightToken(MainQueue& answers) : answers_(answers), asked_(answers.takeNumber()) {
    std::lock_guard<std::mutex> lk(g_mu);
    ++g_counts.inFlight;
}

detail::InFlightToken::~InFlightToken() {
    std::lock_guard<std::mutex> lk(g_mu);
    --g_counts.inFlight;
    if (answered_) --g_counts.answered;
}

void detail::InFlightToken::postAnswer(std::function<void()> deliver) {
    std::lock_guard<std::mutex> lk(g_mu);
    if (!answered_) ++g_counts.answered;
    answered_ = true;
    answers_.post(std::move(deliver), asked_);
}

} // namespace tw::network
