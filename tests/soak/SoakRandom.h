#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The soak's one source of chance: splitmix64, so that a seed gives the same
// steps with every compiler and standard library (the standard
// distributions may differ between them).
class SoakRandom {
  public:
    explicit SoakRandom(uint64_t seed) : state_(seed) {}

    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0 .. n-1; n must not be 0.
    size_t below(size_t n) { return static_cast<size_t>(next() % n); }
    // lo .. hi, both included.
    int64_t between(int64_t lo, int64_t hi) {
        return lo + static_cast<int64_t>(below(static_cast<size_t>(hi - lo + 1)));
    }
    // True `percent` times in a hundred.
    bool chance(int percent) { return below(100) < static_cast<size_t>(percent); }
    template <typename T> const T& pick(const std::vector<T>& from) {
        return from[below(from.size())];
    }

  private:
    uint64_t state_;
};
