#pragma once
// Portable random numbers for the sample generator. std::mt19937 yields the same sequence on
// every standard library; the distributions of <random> do not, so ranges are derived here
// with plain integer arithmetic.

#include <cstdint>
#include <random>

namespace kovl {

class SampleRandom {
  public:
    explicit SampleRandom(std::uint32_t seed) : engine_(seed) {}

    std::uint32_t Next() { return static_cast<std::uint32_t>(engine_()); }
    // 0 .. bound-1 (0 when bound is 0), by the high half of a 64-bit product.
    std::uint32_t Below(std::uint32_t bound) {
        return static_cast<std::uint32_t>((static_cast<std::uint64_t>(Next()) * bound) >> 32);
    }
    // lo .. hi inclusive; lo when hi < lo.
    int Range(int lo, int hi) {
        if (hi <= lo)
            return lo;
        return lo + static_cast<int>(Below(static_cast<std::uint32_t>(hi - lo + 1)));
    }
    // True with a probability of perMille / 1000.
    bool Chance(std::uint32_t perMille) { return Below(1000) < perMille; }

  private:
    std::mt19937 engine_;
};

} // namespace kovl
