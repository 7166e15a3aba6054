#include "engine/base/Random.h"

#include <random>

namespace tw {

namespace {
// The 48-bit linear congruential generator of POSIX drand48: state' = a * state + c mod 2^48.
constexpr std::uint64_t kMultiplier = 0x5DEECE66Dull;
constexpr std::uint64_t kIncrement = 0xB;
constexpr std::uint64_t kMask = (1ull << 48) - 1;
// The state the C library's lrand48() starts from when nobody seeds it.
constexpr std::uint64_t kFixedStart = 0;
constexpr std::uint64_t kSeedLow = 0x330E;
} // namespace

void Random::reset() { state_ = kFixedStart; }

void Random::seed(std::uint32_t value) { state_ = (std::uint64_t(value) << 16 | kSeedLow) & kMask; }

void Random::seedFromSystem() { seed(std::random_device{}()); }

Random::result_type Random::operator()() {
    state_ = (kMultiplier * state_ + kIncrement) & kMask;
    return static_cast<result_type>(state_ >> 17);
}

int Random::below(int n) {
    if (n < 1) return 0;
    return static_cast<int>((*this)() % static_cast<result_type>(n));
}

} // namespace tw
