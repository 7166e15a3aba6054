#pragma once
#include <cstdint>

namespace tw {

// The game's one source of chance: which praise a puppy says, which sum the parents' card
// asks. It starts from a fixed state, so scripted sessions and tests replay the same draws
// (the order the C library's unseeded lrand48() gives); a launch in a window seeds it once
// from the system, so a child hears the praise in a new order every time.
//
// It is a uniform random bit generator (31 bits a draw), so the standard distributions
// take it as they are. Main thread only, like everything that draws from it.
class Random {
public:
    using result_type = std::uint32_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return 0x7fffffffu; }

    // Back to the fixed start, the state every process begins in.
    void reset();
    void seed(std::uint32_t value);
    // Seeds from the system's entropy (once per launch in a window).
    void seedFromSystem();

    result_type operator()();
    // A whole number from 0 to n - 1 (0 when n < 1).
    int below(int n);

    Random() { reset(); }

private:
    std::uint64_t state_ = 0;
};

} // namespace tw
